#pragma once
/// @file
/// TREL_EXPORT: what marks the plug-in's one exported class.
// The plug-in exports ITrelFactory and nothing else; every other symbol is
// hidden. TREL_BUILDING is set while the plug-in itself is compiled.

/// @def TREL_EXPORT
/// Marks a class the plug-in exports: on Windows dllexport while the
/// plug-in is built (TREL_BUILDING defined) and dllimport for everyone
/// else, elsewhere default visibility. Only ITrelFactory carries it.
#if defined(_WIN32)
#  if defined(TREL_BUILDING)
#    define TREL_EXPORT __declspec(dllexport)
#  else
#    define TREL_EXPORT __declspec(dllimport)
#  endif
#else
#  define TREL_EXPORT __attribute__((visibility("default")))
#endif
