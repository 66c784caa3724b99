#pragma once

// The frame every printed page shares, the program and reagent pages and the
// printed tables alike, in twips from the corner of the printable area.
namespace PageFrame {

inline constexpr int Right = 11250;       // the right end of the rules across the page
inline constexpr int TableBottom = 14940; // the rule under the table
inline constexpr int FooterY = 15000;     // the footer's texts: the date, the time
inline constexpr int FooterRuleY = 15300; // the rule under the footer
inline constexpr int DateX = 750;
inline constexpr int TimeX = 9000;

} // namespace PageFrame
