// The general name/type/value record of scripts, enqueued states, piece layers and tables.
#pragma once
#include <string>

namespace zg {

struct variable {
    std::string m_strName;
    std::string m_strType;
    // Always text in this system.
    std::string m_pValue;
};

}  // namespace zg
