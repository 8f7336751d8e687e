#pragma once

// The printed page, stated once for the renderer and for whoever reads its pages back: the
// margin on every side and the fixed-pitch font, whose character cell is one print column.

namespace runtime::page {

inline constexpr double marginMillimetres = 20;
inline constexpr char fontFamily[] = "DejaVu Sans Mono";
inline constexpr int fontPointSize = 10;

} // namespace runtime::page
