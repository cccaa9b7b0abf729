// KELVA_ADDRESS_SANITIZER is defined when the tests are built with
// AddressSanitizer, whose shadow memory rules out address-space limits.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KELVA_ADDRESS_SANITIZER)
#define KELVA_ADDRESS_SANITIZER 1
#endif
