/*
 * Two stateless lookups turn the numbers a Windows system reports about itself into display names,
 * one for the version and one for the edition. Neither calls the other or keeps anything between
 * calls, so they can be used in any order and from any thread. They differ in how they treat input
 * they do not know: the version lookup answers with a visible word, the edition lookup with an
 * empty text.
 */
#include "engine/system/device/windows_names.h"

namespace device {

// Major and minor must match a listed pair exactly, so 10.1 ends as "unknown" just as 6.1 does.
// The product type plays no part here, so a server system reporting 10.0 is named by its build
// like any other.
std::string windowsVersionName(std::uint32_t major, std::uint32_t minor, std::int32_t build) {
    if (major == 6 && minor == 2) {
        return "8";
    }
    if (major == 6 && minor == 3) {
        return "8.1";
    }
    if (major == 10 && minor == 0) {
        // Windows 11 still reports version 10.0, so only the build tells the two apart: 19045
        // gives "10", 22000 gives "11". The build is signed, and a zero or negative one falls on
        // the "10" side.
        return build < 22000 ? "10" : "11";
    }
    return "unknown";
}

// Many codes share one name because variants of an edition are folded together, so the code cannot
// be recovered from the name: 48 and 49 both give "Professional".
std::string windowsEditionName(std::uint32_t productType) {
    // The names are as the product reports them, misspelling and trailing
    // blank included.
    switch (productType) {
        case 1:
        case 28:
            return "Ultimate";
        case 2:
        case 5:
            return "Home Basic";
        case 3:
        case 26:
            return "Home Premium";
        case 4:
        case 27:
        case 70:
        case 72:
        case 84:
        case 125:
        case 126:
        case 129:
        case 130:
        case 175:
            return "Enterprise";
        case 6:
        case 16:
            return "Business";
        case 7:
        case 13:
        case 36:
        case 40:
        case 79:
            return "Server Standard";
        case 8:
        case 12:
        case 37:
        case 39:
        case 80:
        case 145:
        case 146:
            return "Server Datacenter";
        case 9:
        case 24:
        case 25:
        case 35:
        case 50:
        case 51:
        case 54:
        case 55:
        case 63:
            return "Small Business Server";
        case 10:
        case 14:
        case 15:
        case 38:
        case 41:
            return "Server Enterprise";
        case 11:
        case 47:
            return "Starter";
        case 17:
        case 29:
            return "Web Server";
        case 18:
        case 42:
        case 64:
            return "Hyper-V Server";
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 43:
        case 44:
        case 45:
        case 46:
        case 95:
        case 96:
            return "Storage Server";
        case 30:
        case 31:
        case 32:
            return "Businss Server";
        case 33:
            return "Server Foundation";
        case 34:
            return "Home Server";
        case 48:
        case 49:
        case 103:
        case 161:
        case 162:
            return "Professional";
        case 52:
        case 53:
            return "Server Solutions";
        case 56:
        case 76:
        case 77:
            return "MultiPoint Server";
        case 59:
        case 60:
        case 61:
        case 62:
            return "Essential Server";
        case 98:
        case 99:
        case 100:
        case 101:
            return "Home";
        case 121:
        case 122:
            return "Education";
        case 123:
            return "IoT Core ";
        case 164:
            return "Pro Education";
        case 188:
            return "IoT Enterprise";
        default:
            // A caller that shows the edition has to handle the empty text itself, as no
            // placeholder word is supplied.
            return {};
    }
}

}  // namespace device
