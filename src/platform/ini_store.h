#pragma once
#include <memory>

#include "platform/services.h"

namespace zl {

// The INI store on real files (SimpleIni); numbers are written as whole
// numbers when they are whole, so stored counters read back equal.
std::unique_ptr<IniStore> make_file_ini_store();

}  // namespace zl
