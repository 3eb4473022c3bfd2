#pragma once
// The twelve month abbreviations run together in lower case. Readers look a
// token up anywhere in the run, as the site's texts have always been read.
namespace quillet {

inline constexpr char kMonthTable[] = "janfebmaraprmayjunjulaugsepoctnovdec";

} // namespace quillet
