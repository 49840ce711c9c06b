#pragma once
// The paths of the demo site that the start-up benchmark watches for, as the browser and the
// launcher ask for them.

namespace vantel::bench::startup {

inline constexpr char kPagePath[] = "/tavo/login/index.html";
inline constexpr char kStyleSheetPath[] = "/site.css";
// Asked for by the marker script once the page's load event has fired.
inline constexpr char kMarkerPath[] = "/vantel-bench/loaded";
// The hand-over runs' login page, its mark as it goes to the game address, and the game page.
inline constexpr char kHandOverPagePath[] = "/vantel-bench/handover/";
inline constexpr char kNavigateMarkPath[] = "/vantel-bench/navigate";
inline constexpr char kGamePath[] = "/login.php";
inline constexpr char kMirrorPrefix[] = "/tavo/config/vantel/zh_cn/";
inline constexpr char kConfigPath[] = "/tavo/config/vantel/zh_cn/vantel_cfg.xml";
inline constexpr char kSignaturePath[] = "/tavo/config/vantel/zh_cn/vantel_cfg.xml.sig";

} // namespace vantel::bench::startup
