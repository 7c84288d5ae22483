// Watches the whole X screen for drawing: prints "ready" once it is watching, then one line per
// burst of damage, the CLOCK_MONOTONIC time in nanoseconds at which X reported it (the same
// clock as Python's time.monotonic_ns()). After each report the damage is cleared, so the next
// drawing anywhere on the screen is reported again. Runs until its display goes away or it is
// ended.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <time.h>

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "damage_watch: cannot open the display\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    fprintf(stderr, "damage_watch: the X server has no DAMAGE extension\n");
    return 1;
  }
  // The root window's damage includes every window drawn on the screen.
  Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != event_base + XDamageNotify) continue;
    long long seen = now_ns();
    XDamageSubtract(display, damage, None, None);
    XFlush(display);
    printf("%lld\n", seen);
    fflush(stdout);
  }
}
