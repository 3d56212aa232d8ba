#pragma once

// The one error convention of the engine and of everything built on it: a
// result, or a refusal that says in the program's French why there is none
// ("Le condensateur vaut 0 F : …"), shown to the user as it stands.

#include <string>
#include <variant>

struct Refusal {
  std::string message;
};

template <typename T> using Result = std::variant<T, Refusal>;
