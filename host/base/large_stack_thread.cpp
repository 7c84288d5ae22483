/*
 * Runs a piece of work on a new thread with a stack of the requested size and waits for it to end,
 * so to the caller it behaves like a plain call. Windows and pthreads each have their own thread
 * entry function and error text. A returned error means the thread was not started and the work
 * did not run.
 */
#include "base/large_stack_thread.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>

#include <cstring>
#endif

#include <string>

namespace vellmoor {

namespace {

using Work = std::function<void()>;

#ifdef _WIN32
DWORD WINAPI run_work(void* data) {
  (*static_cast<const Work*>(data))();
  return 0;
}

std::string system_message(DWORD error) {
  // FormatMessageW allocates this buffer itself and stores its address here, hence the cast of a
  // pointer to the pointer; LocalFree releases it.
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0) {
    // The first call measures and the second writes. As the length is passed explicitly, no
    // terminating NUL is counted.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                          nullptr, nullptr);
    message.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes, nullptr,
                        nullptr);
    // System messages end with a full stop and a line break, which would sit badly before the
    // suffix added below.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
      message.pop_back();
  }
  LocalFree(text);
  if (message.empty()) message = "error " + std::to_string(error);
  return message + " (os error " + std::to_string(error) + ")";
}
#else
void* run_work(void* data) {
  (*static_cast<const Work*>(data))();
  return nullptr;
}
#endif

}  // namespace

// `work` is passed to the thread by address without a copy, which holds because this function does
// not return before the thread has ended. The const_cast just fits the void pointer parameter;
// run_work turns it back into a const pointer. An exception cannot cross over to the caller's
// thread, so `work` must catch its own.
Status run_on_large_stack(std::size_t stack_bytes, const std::function<void()>& work) {
#ifdef _WIN32
  // The size reserves the address space, as a linker's stack reserve does, rather than
  // committing all of it at once.
  HANDLE thread = CreateThread(nullptr, stack_bytes, run_work, const_cast<Work*>(&work),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return Error{system_message(GetLastError())};
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The pthread functions return their error code instead of setting errno, so it is carried in
  // `error`.
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  // Skipped if the size was refused, as the thread would otherwise run on a stack of the default
  // size.
  if (error == 0) error = pthread_create(&thread, &attributes, run_work, const_cast<Work*>(&work));
  // Done on both the good and the failed path; a thread already created is not affected.
  pthread_attr_destroy(&attributes);
  if (error != 0) return Error{std::strerror(error)};
  pthread_join(thread, nullptr);
#endif
  return ok_status();
}

}  // namespace vellmoor
