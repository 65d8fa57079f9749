/*
 * Turns system error numbers into sentences for the user. systemFailureText picks the words for a
 * group of related errors and appends the system's own text; the int overloads pass that on as the
 * reason to the string_view overloads, which add the path.
 */
#include "files/system_failure.h"

#include <cerrno>
#include <cstring>

#include "platform/utf8_path.h"

namespace tolvane {

std::string systemFailureText(int error) {
  const char* words = "系统错误";
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      words = "磁盘空间不足";
      break;
    case EACCES:
    case EPERM:
      words = "没有访问权限";
      break;
    case EROFS:
      words = "磁盘是只读的";
      break;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    // Where both names have one value, as on Linux, a second case label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
      words = "文件被其他程序占用";
      break;
    case ENAMETOOLONG:
      words = "文件名太长";
      break;
    case ENOENT:
    case ENOTDIR:
      words = "文件或文件夹不存在";
      break;
    case EISDIR:
      words = "这是一个文件夹，不是文件";
      break;
    case EIO:
      words = "读写磁盘出错";
      break;
    case EMFILE:
    case ENFILE:
    case ENOMEM:
      words = "系统资源不足";
      break;
    case ELOOP:
      words = "符号链接太多";
      break;
    default:
      break;
  }
  // An error without words of its own still shows its cause in the brackets. ENOENT gives
  // 文件或文件夹不存在（No such file or directory） under Linux's default locale.
  return std::string(words) + "（" + std::strerror(error) + "）";
}

std::string writeFailureText(const std::filesystem::path& path, std::string_view reason) {
  return "无法写入文件 " + platform::utf8Text(path) + "：" + std::string(reason);
}

std::string readFailureText(const std::filesystem::path& path, std::string_view reason) {
  return "无法读取文件 " + platform::utf8Text(path) + "：" + std::string(reason);
}

std::string writeFailureText(const std::filesystem::path& path, int error) {
  return writeFailureText(path, systemFailureText(error));
}

std::string readFailureText(const std::filesystem::path& path, int error) {
  return readFailureText(path, systemFailureText(error));
}

}  // namespace tolvane
