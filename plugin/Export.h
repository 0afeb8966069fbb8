#pragma once
// The plug-in exports ITrelFactory and nothing else; every other symbol is
// hidden. TREL_BUILDING is set while the plug-in itself is compiled.

#if defined(_WIN32)
#  if defined(TREL_BUILDING)
#    define TREL_EXPORT __declspec(dllexport)
#  else
#    define TREL_EXPORT __declspec(dllimport)
#  endif
#else
#  define TREL_EXPORT __attribute__((visibility("default")))
#endif
