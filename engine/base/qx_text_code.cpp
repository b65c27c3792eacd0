/*
 * Converts whole texts between GB18030 and UTF-8 through iconv, opening and closing a converter on
 * each call so no converter is shared between threads.
 */
#include "engine/base/qx_text_code.h"

#include <iconv.h>

namespace {

bool _qx_convert(const char* to, const char* from, const char* text, size_t len, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return false;
    // A character of up to 4 bytes in either encoding becomes at most 4 bytes in the other.
    out->assign(len * 4, '\0');
    char* in = const_cast<char*>(text);
    size_t in_left = len;
    char* op = out->data();
    size_t out_left = out->size();
    size_t rc = iconv(cd, &in, &in_left, &op, &out_left);
    iconv_close(cd);
    // Invalid or incomplete input stops iconv, and any bytes left unconverted also count as
    // failure, so a text whose last character is cut off fails.
    if (rc == (size_t)-1 || in_left != 0) return false;
    out->resize(out->size() - out_left);
    return true;
}

}  // namespace

bool qx_gb18030_to_utf8(const char* text, size_t len, std::string* out) {
    return _qx_convert("UTF-8", "GB18030", text, len, out);
}

bool qx_utf8_to_gb18030(const char* text, size_t len, std::string* out) {
    return _qx_convert("GB18030", "UTF-8", text, len, out);
}
