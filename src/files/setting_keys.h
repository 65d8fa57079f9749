#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace tolvane {

// Every key the programs keep in their settings files, in one table: where
// it lives, what its value is, what a missing or unusable value comes to and
// what it means. Names and sections are those of the files users have, so
// they never change; a new setting is one more line here.

// The two settings files.
enum class SettingsFileId {
  Program,  // data\3d\sz.ini
  User,     // data\SheZhi.ini
};

enum class SettingType {
  Whole,      // the number the value starts with, from low to high
  Text,       // one line, as the control or the user wrote it
  Position,   // "left|top" in twips
  Size,       // "width|height" in twips, both above 0
  Placement,  // "state|left|top|width|height" in twips, at least "state|left"
  Grouping,   // three orders of the ten digits joined by "-"
  Site,       // a web site's base address, "http(s)://host[:port]"
  Source,     // the address of a results source: a page or a file
};

// What an unusable stored value comes to.
enum class BadValue {
  Fallback,  // the key's fallback, as if it were missing
  Refused,   // the operation that needs it refuses, saying which key to mend
};

struct SettingKey {
  SettingsFileId file;
  std::string_view section;
  std::string_view name;
  SettingType type;
  // The value of a missing key. For a position, a size and a placement the
  // empty text: the control keeps its designed place.
  std::string_view fallback;
  std::int64_t low = 0;   // Whole only
  std::int64_t high = 0;  // Whole only
  BadValue bad = BadValue::Fallback;
  std::string_view meaning;
};

inline constexpr std::string_view kSettingsSection = "s";
inline constexpr std::string_view kUserSection = "system";
// The backtest panel's last plan, one key per field.
inline constexpr std::string_view kBacktestPlanSection = "hc";

// Positions and sizes in twips: far beyond any screen, well inside an int
// after the conversion to pixels.
inline constexpr std::int64_t kLargestTwips = 10'000'000;

namespace settings {

using enum SettingsFileId;
using enum SettingType;
using enum BadValue;

// The table's lines: a key of section "s" of data\3d\sz.ini unless told.
constexpr SettingKey whole(std::string_view name, std::string_view fallback, std::int64_t low,
                           std::int64_t high, std::string_view meaning) {
  return {Program, kSettingsSection, name, Whole, fallback, low, high, Fallback, meaning};
}
constexpr SettingKey text(std::string_view name, std::string_view fallback, BadValue bad,
                          std::string_view meaning) {
  return {Program, kSettingsSection, name, Text, fallback, 0, 0, bad, meaning};
}
// A value of a shape: without a fallback, the control keeps its designed
// state; a web address is refused where it is needed.
constexpr SettingKey shaped(std::string_view name, SettingType type, std::string_view meaning) {
  const BadValue bad = type == Site || type == Source ? Refused : Fallback;
  return {Program, kSettingsSection, name, type, "", 0, 0, bad, meaning};
}
constexpr SettingKey source(std::string_view name, std::string_view builtIn,
                            std::string_view meaning) {
  return {Program, kSettingsSection, name, Source, builtIn, 0, 0, Refused, meaning};
}
// A field of the backtest plan's section; whole numbers are ints, the
// threshold a long long.
constexpr SettingKey planField(std::string_view name, SettingType type, std::string_view fallback,
                               std::string_view meaning) {
  constexpr std::int64_t kIntLow = -2'147'483'648;
  constexpr std::int64_t kIntHigh = 2'147'483'647;
  return {Program, kBacktestPlanSection, name, type, fallback, kIntLow, kIntHigh, Refused, meaning};
}

// The main window's settings, read at start and written at shutdown.
inline constexpr SettingKey kBallOrder = text("c4", "按温度排序", Fallback, "号球盘排序按钮");
inline constexpr SettingKey kSelectedItem = whole("xm", "0", -1, 100'000, "选中的组合项目");
inline constexpr SettingKey kPlanPanel = shaped("jh", Position, "投注计划面板的位置");
inline constexpr SettingKey kParameterPanel = shaped("cs", Position, "参数面板的位置");
inline constexpr SettingKey kBallPanel = shaped("f3", Position, "号球盘的位置");
inline constexpr SettingKey kChartPanel = shaped("zst", Position, "走势图面板的位置");
inline constexpr SettingKey kBallPanelShown = whole("c1", "0", 0, 1, "显示定位选择号球盘");
inline constexpr SettingKey kToolTipsOff = whole("c3", "0", 0, 1, "关闭功能提示");
inline constexpr SettingKey kSoundOff = whole("ch4", "0", 0, 1, "关闭声音提示");
// The box's text as typed; the run that reads it refuses a number out of
// range.
inline constexpr SettingKey kOmissionCount = text("t3", "1", Refused, "欲出指数统计遗漏次数");
inline constexpr SettingKey kWindowPlacement = shaped("w", Placement, "主窗口的位置和大小");
// Read as the ball panel always read them: a short value changes what it
// covers.
inline constexpr SettingKey kLitBalls = text("hqxz", "", Fallback, "号球盘显示的号球");
inline constexpr SettingKey kBallDigits = text("hqsz", "", Fallback, "号球盘的号球数字");

// Written when the player uses them.
inline constexpr SettingKey kQuickSelect = whole("kx", "18", 0, 100'000, "快速选定的名次");
inline constexpr SettingKey kBacktestPanelSize = shaped("hcck", Size, "回测面板的大小");
// The ten random regroupings; a missing or damaged one is made anew at start.
inline constexpr std::array<SettingKey, 10> kRandomGroupings{
    shaped("随1", Grouping, "随机分组1"), shaped("随2", Grouping, "随机分组2"),
    shaped("随3", Grouping, "随机分组3"), shaped("随4", Grouping, "随机分组4"),
    shaped("随5", Grouping, "随机分组5"), shaped("随6", Grouping, "随机分组6"),
    shaped("随7", Grouping, "随机分组7"), shaped("随8", Grouping, "随机分组8"),
    shaped("随9", Grouping, "随机分组9"), shaped("随10", Grouping, "随机分组10"),
};

// The web: the sites' addresses ship empty and are set by the user; the two
// public sources of the draws are built in until their key is set (empty
// turns a source off).
inline constexpr SettingKey kResultsSite = shaped("kjwz", Site, "开奖网站地址");
inline constexpr SettingKey kChartSite = shaped("zswz", Site, "走势图网站地址");
inline constexpr SettingKey kProductSite = shaped("rjwz", Site, "软件网站地址");
// Ed25519, base64; an upgrade without a usable key is not installed.
inline constexpr SettingKey kPublisherKey = text("gxkey", "", Refused, "发布者公钥");
inline constexpr SettingKey kOfficialResults =
    source("gfjk", "https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice",
           "官方开奖公告接口地址");
inline constexpr SettingKey kResultsArchive =
    source("lswj", "https://data.17500.cn/3d_asc.txt", "历史开奖文件地址");

// The backtest panel's last plan, section "hc". A malformed field refuses
// the whole plan: the panel then opens with the default one and says so.
inline constexpr SettingKey kPlanForm = planField("form", Text, "items", "回测选号方式");
inline constexpr SettingKey kPlanOmissionCount = planField("t", Whole, "1", "回测遗漏次数");
inline constexpr SettingKey kPlanMultiple = planField("multiple", Whole, "1", "回测倍数");
inline constexpr SettingKey kPlanPrice = planField("price", Whole, "2", "回测每注金额");
inline constexpr SettingKey kPlanLast = planField("last", Whole, "300", "回测期数");
inline constexpr SettingKey kPlanFrom = planField("from", Text, "", "回测起始期号");
inline constexpr SettingKey kPlanTo = planField("to", Text, "", "回测结束期号");
inline constexpr SettingKey kPlanItems = planField("items", Text, "", "回测勾选的组合项目");
inline constexpr SettingKey kPlanOptimise = planField("optimise", Text, "", "回测投单优选容错范围");
inline constexpr SettingKey kPlanTop = planField("top", Whole, "10", "回测排名K");
inline constexpr SettingKey kPlanFamily = planField("family", Text, "", "回测形态类别");
inline constexpr SettingKey kPlanColumn = planField("column", Text, "due", "回测阈值列");
inline constexpr SettingKey kPlanMinimum = [] {
  SettingKey key = planField("min", Whole, "0", "回测阈值");
  key.low = std::numeric_limits<std::int64_t>::min();
  key.high = std::numeric_limits<std::int64_t>::max();
  return key;
}();
// Where the plan was kept before it had a section of its own: one value of
// "key=value" fields joined by ";". Read once and moved into the section.
inline constexpr SettingKey kOldBacktestPlan = text("hc", "", Refused, "旧版回测设置");

// The user's name in data\SheZhi.ini, asked for at the first start and
// printed on slips.
inline constexpr SettingKey kUserName{.file = User,
                                      .section = kUserSection,
                                      .name = "user",
                                      .type = Text,
                                      .fallback = "",
                                      .meaning = "用户名"};

}  // namespace settings

inline constexpr std::string_view kUserKey = settings::kUserName.name;

// The whole table, in the order of the files.
std::span<const SettingKey* const> allSettingKeys();

// The key of the random regrouping number 1..10.
const SettingKey& randomGroupingKey(size_t number);

// Why the key does not take the value, naming the key and what it means;
// empty when it does. A Whole value that holds no number is taken (it reads
// as the fallback, as the controls always read it); Text, Site and Source
// values are checked by their readers.
std::string settingValueProblem(const SettingKey& key, std::string_view value);

// The message for a value outside a whole-number range: "设置“t3”（…）的值
// “…”太大，最大为 …".
std::string outOfRangeText(std::string_view key, std::string_view meaning, std::string_view value,
                           std::int64_t low, std::int64_t high);

}  // namespace tolvane
