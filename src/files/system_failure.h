#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane {

// The user's words for a failed system call ("磁盘空间不足", "没有写入权限",
// ...), followed by the system's own text in brackets for the curious.
std::string systemFailureText(int error);

// "无法写入文件 <path>：<reason>" and "无法读取文件 <path>：<reason>".
std::string writeFailureText(const std::filesystem::path& path, int error);
std::string readFailureText(const std::filesystem::path& path, int error);
std::string writeFailureText(const std::filesystem::path& path, std::string_view reason);
std::string readFailureText(const std::filesystem::path& path, std::string_view reason);

}  // namespace tolvane
