#pragma once

#include <cstddef>  // For the standard library's configuration macros.

// The part of the module key that the compiler of each file states for itself: which compiler, for which standard,
// and the settings of the standard library that change the layout of what a module shares with the libraries.
// Optimisation, debug information and warnings change none of that, and are left out.

#define TESSAROC_KEY_TEXT_(value) #value
#define TESSAROC_KEY_TEXT(value) TESSAROC_KEY_TEXT_(value)

#ifdef __clang__
#define TESSAROC_KEY_COMPILER __VERSION__
#else
#define TESSAROC_KEY_COMPILER "g++ " __VERSION__
#endif

#if defined(_GLIBCXX_USE_CXX11_ABI) && !_GLIBCXX_USE_CXX11_ABI
#define TESSAROC_KEY_STRING_ABI ", the old string ABI"
#else
#define TESSAROC_KEY_STRING_ABI ""
#endif

#ifdef _GLIBCXX_DEBUG
#define TESSAROC_KEY_DEBUG_MODE ", debug containers"
#else
#define TESSAROC_KEY_DEBUG_MODE ""
#endif

#ifdef __has_feature
#define TESSAROC_KEY_HAS_FEATURE(feature) __has_feature(feature)
#else
#define TESSAROC_KEY_HAS_FEATURE(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || TESSAROC_KEY_HAS_FEATURE(address_sanitizer)
#define TESSAROC_KEY_ADDRESS_SANITIZER ", AddressSanitizer"
#else
#define TESSAROC_KEY_ADDRESS_SANITIZER ""
#endif
#if defined(__SANITIZE_THREAD__) || TESSAROC_KEY_HAS_FEATURE(thread_sanitizer)
#define TESSAROC_KEY_THREAD_SANITIZER ", ThreadSanitizer"
#else
#define TESSAROC_KEY_THREAD_SANITIZER ""
#endif

/// As "g++ 12.2.0, C++ 202002L".
#define TESSAROC_COMPILER_KEY                                   \
  TESSAROC_KEY_COMPILER ", C++ " TESSAROC_KEY_TEXT(__cplusplus) \
      TESSAROC_KEY_STRING_ABI TESSAROC_KEY_DEBUG_MODE TESSAROC_KEY_ADDRESS_SANITIZER TESSAROC_KEY_THREAD_SANITIZER
