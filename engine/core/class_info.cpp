/*
 * Looks up classes, fields and methods by name, walking from a class up through its bases so that
 * a derived class's match is found before a base's.
 */
#include "engine/core/class_info.h"

#include <algorithm>

namespace engine {

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base) {
    if (c == &other)
      return true;
  }
  return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view field_name) const {
  for (const ClassInfo* c = this; c; c = c->base) {
    for (const FieldInfo& f : c->fields) {
      if (f.name == field_name)
        return &f;
    }
  }
  return nullptr;
}

// A method with another arity does not hide the base's: a search for 0 arguments passes over a
// derived one-argument method and goes on upward.
const MethodInfo* ClassInfo::FindMethod(std::string_view method_name, int arity) const {
  for (const ClassInfo* c = this; c; c = c->base) {
    for (const MethodInfo& m : c->methods) {
      if (m.name == method_name &&
          (arity < 0 || static_cast<int>(m.parameter_types.size()) == arity)) {
        return &m;
      }
    }
  }
  return nullptr;
}

namespace {
std::vector<const ClassInfo*>& Table() {
  static std::vector<const ClassInfo*> table;
  return table;
}
}  // namespace

// Keeps the address, so `info` must outlive the table. With duplicate names, Find() returns the
// one added first.
void ClassRegistry::Add(const ClassInfo& info) {
  auto& table = Table();
  if (std::find(table.begin(), table.end(), &info) == table.end())
    table.push_back(&info);
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  for (const ClassInfo* info : Table()) {
    if (info->name == name)
      return info;
  }
  return nullptr;
}

const std::vector<const ClassInfo*>& ClassRegistry::All() {
  return Table();
}

}  // namespace engine
