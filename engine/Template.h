#pragma once
// A template builds an object: its name, then a function that adds components and
// sets their fields (and may instantiate child templates). Content can hold
// templates by value; they are cheap to copy.

#include <functional>
#include <string>

namespace hb {

class Object;

struct Template {
    std::string name;
    std::function<void(Object&)> build;
};

}  // namespace hb
