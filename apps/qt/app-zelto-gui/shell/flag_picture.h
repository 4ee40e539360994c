// The country flag pictures (":/src/flags/flag_<code>.png") are named by
// lower-case ISO codes; the engine and the web service give codes in either
// case ("FR", "fr"), so every lookup goes through here.
#pragma once

#include <QString>

namespace shell {

// The resource path of the flag of `countryCode`, in any case; the path of no
// picture for an empty code.
QString flagPicturePath(const QString& countryCode);

}  // namespace shell
