// Base of settings assets and other shared records that content defines in
// content/settings/<Name>.json. The ContentLibrary owns every asset it loads and keeps it for its
// whole life, so Refs to assets stay valid across scene loads.
#pragma once

#include <string>

#include "engine/scene/Object.h"

namespace engine {

class Asset : public Object {
public:
    const std::string& name() const { return name_; }

private:
    friend class ContentLibrary;
    std::string name_;
};

}  // namespace engine
