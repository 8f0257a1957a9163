// The first base of a reporter object: the name it was registered under.
#pragma once

#include <string>

namespace kreporter {

class ReporterNamed {
  public:
    explicit ReporterNamed(std::string name) : name_(std::move(name)) {}
    virtual ~ReporterNamed() = default;

    const std::string& Name() const { return name_; }

  private:
    const std::string name_;
};

}  // namespace kreporter
