// What the scan is going through, and how it goes through a board: values
// the scanner, the preferences and the voice all speak of.
#pragma once

namespace brindoma {

// The menu strip (the list stays visible beneath it), the list of
// categories, or the board of an open category.
enum class ScanMode { kMenu, kCategoryList, kBoard };
// How the board is scanned: cell by cell, or a row at a time, then the
// cells of the row chosen.
enum class ScanMethod { kLinear, kRows };
// Where the board's frame goes after a choice that leaves it open: on to
// the item after the one chosen, or back to the board's first item.
enum class AfterChoice { kNextItem, kFirstItem };
// How the categories are offered: a list, or a board of their icons.
enum class HomeView { kList, kGrid };

}  // namespace brindoma
