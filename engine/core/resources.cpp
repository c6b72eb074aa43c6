/*
 * LoadText looks for a text among the replacements first and then on disk, where ReadFile tries
 * the path under root_ as given, then with ".txt", then with ".json".
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    std::string_view part = path.substr(start, end - start);
    // An empty part means a doubled or trailing slash, so "a//b" and "a/" are refused just as
    // "a/../b" is.
    if (part.empty() || part == "." || part == "..")
      return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  // Replacements come before the path check, so their keys need not be valid relative paths.
  if (auto found = replacements_.find(path); found != replacements_.end())
    return found->second;
  if (!IsSafeRelativePath(path))
    return std::nullopt;
  const std::string base = root_ + "/" + std::string(path);
  for (const char* ending : {"", ".txt", ".json"}) {
    if (auto text = ReadFile(base + ending))
      return text;
  }
  return std::nullopt;
}

}  // namespace engine
