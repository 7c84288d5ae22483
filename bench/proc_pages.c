// Counts the physical pages that a set of processes uses, each page once however many of the
// processes map it: the page frame numbers of every present page in /proc/PID/pagemap
// (readable only as root), over the mappings that /proc/PID/smaps shows resident.
// Prints "<unique pages> <page size in bytes> <swapped entries>".
#include <fcntl.h>
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static uint64_t* frames;
static size_t frame_count, frame_capacity;
static size_t swapped;

static void add_frame(uint64_t frame) {
  if (frame_count == frame_capacity) {
    frame_capacity = frame_capacity ? frame_capacity * 2 : 1 << 16;
    frames = realloc(frames, frame_capacity * sizeof *frames);
    if (!frames) {
      perror("proc_pages");
      exit(1);
    }
  }
  frames[frame_count++] = frame;
}

static void read_range(int pagemap, uint64_t start, uint64_t end, long page_size) {
  enum { kChunk = 4096 };
  static uint64_t entries[kChunk];
  for (uint64_t page = start / page_size; page < end / page_size;) {
    size_t want = end / page_size - page;
    if (want > kChunk) want = kChunk;
    ssize_t got = pread(pagemap, entries, want * 8, (off_t)(page * 8));
    if (got <= 0) return;
    size_t n = (size_t)got / 8;
    for (size_t i = 0; i < n; ++i) {
      uint64_t entry = entries[i];
      if (entry & (1ULL << 63)) {
        uint64_t frame = entry & ((1ULL << 55) - 1);
        if (frame == 0) {
          fprintf(stderr, "proc_pages: page frame numbers are hidden; run as root\n");
          exit(1);
        }
        add_frame(frame);
      } else if (entry & (1ULL << 62)) {
        ++swapped;
      }
    }
    page += n;
  }
}

static void read_process(const char* pid, long page_size) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%s/smaps", pid);
  FILE* smaps = fopen(path, "r");
  snprintf(path, sizeof path, "/proc/%s/pagemap", pid);
  int pagemap = open(path, O_RDONLY);
  if (!smaps || pagemap < 0) {  // the process has gone: it uses nothing any more
    if (smaps) fclose(smaps);
    if (pagemap >= 0) close(pagemap);
    return;
  }
  char line[1024];
  uint64_t start = 0, end = 0;
  while (fgets(line, sizeof line, smaps)) {
    uint64_t a, b;
    unsigned long rss_kib;
    if (sscanf(line, "%" SCNx64 "-%" SCNx64 " ", &a, &b) == 2 &&
        strchr(line, '-') < strchr(line, ' ')) {
      start = a;
      end = b;
    } else if (sscanf(line, "Rss: %lu kB", &rss_kib) == 1 && rss_kib > 0) {
      read_range(pagemap, start, end, page_size);
    }
  }
  fclose(smaps);
  close(pagemap);
}

static int compare(const void* a, const void* b) {
  uint64_t x = *(const uint64_t*)a, y = *(const uint64_t*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  long page_size = sysconf(_SC_PAGESIZE);
  for (int i = 1; i < argc; ++i) read_process(argv[i], page_size);
  qsort(frames, frame_count, sizeof *frames, compare);
  size_t unique = 0;
  for (size_t i = 0; i < frame_count; ++i)
    if (i == 0 || frames[i] != frames[i - 1]) ++unique;
  printf("%zu %ld %zu\n", unique, page_size, swapped);
  return 0;
}
