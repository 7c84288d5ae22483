// The WebView2 SDK's header as every Win32 file of the host includes it. The SDK is written for
// Microsoft's compiler and headers: under mingw-w64 the header's "EventToken.h" is found through
// sdk_compat/, and the event token type is declared here when the system headers lack it.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <objidl.h>

#if __has_include(<eventtoken.h>)
#include <eventtoken.h>
#else
#ifndef __eventtoken_h__
#define __eventtoken_h__
struct EventRegistrationToken {
  INT64 value;
};
#endif
#endif

#include <WebView2.h>
