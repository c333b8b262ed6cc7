#include "ParseText.h"

#include "Dictionary.h"

namespace parsetext {

std::string WholeNumber(double value) {
    return FloatToStrF(value, TFloatFormat::ffFixed, 7, 0);
}

std::string TwoDecimals(double value) {
    return FloatToStrF(value, TFloatFormat::ffFixed, 7, 2);
}

std::string ResolveDictName(ScanState& s, std::string name) {
    if (name.find("DictKey_") == std::string::npos) return name;
    return LookupDictKey(s, name);
}

}  // namespace parsetext
