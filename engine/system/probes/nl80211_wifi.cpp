/*
 * Asks the kernel over nl80211 which access point an interface is joined to and how good the link
 * is. A scan dump yields the associated BSS, whose BSSID then selects the station entry that holds
 * the signal and rates. Each answer passes from the netlink callback to a handler, which parses
 * nested attributes into an optional owned by the query. The socket must be connected and the
 * family resolved before a request is sent, and both live only as long as one query.
 */
#include "engine/system/probes/nl80211_wifi.h"

#include <linux/genetlink.h>
#include <linux/nl80211.h>
#include <netlink/attr.h>
#include <netlink/handlers.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/probes/wifi_rate.h"

namespace system_probes {

namespace {

struct FreeSocket {
    void operator()(nl_sock* socket) const { nl_socket_free(socket); }
};
struct FreeMessage {
    void operator()(nl_msg* message) const { nlmsg_free(message); }
};
// nl_cb objects are reference counted, so this drops the reference taken at allocation.
struct PutCallbacks {
    void operator()(nl_cb* callbacks) const { nl_cb_put(callbacks); }
};

using MessageHandler = std::function<void(nlattr** attributes)>;

// The associated BSS as the scan results give it.
struct Association {
    MacAddress bssid{};
    std::string ssid;
    std::uint32_t frequency = 0;
    std::optional<int> signalDbm;
};

struct Station {
    std::optional<int> signalDbm;
    RateFacts tx;
    RateFacts rx;
};

// One generic netlink conversation. open must succeed before request, since the request header
// carries the resolved family number. The library is held by reference and must outlive this
// object.
class Nl80211 {
public:
    explicit Nl80211(const GenlLibrary& genl) : genl_(genl) {}

    bool open() {
        socket_.reset(nl_socket_alloc());
        if (!socket_ || genl_.connect(socket_.get()) != 0) {
            return false;
        }
        // Family numbers are assigned at run time, so the name has to be resolved; a negative
        // result is an error.
        family_ = genl_.resolveFamily(socket_.get(), "nl80211");
        return family_ >= 0;
    }

    // Sends one command on the interface and hands the attributes of every
    // answer to `handler`. False when the request failed.
    bool request(std::uint8_t command, int flags, std::uint32_t interfaceIndex,
                 const MacAddress* station, MessageHandler handler) {
        const std::unique_ptr<nl_msg, FreeMessage> message(nlmsg_alloc());
        const std::unique_ptr<nl_cb, PutCallbacks> callbacks(nl_cb_alloc(NL_CB_DEFAULT));
        // The generic header goes in first because attributes are appended behind it. Each put
        // fails when the message has no room left, and nothing is sent then.
        if (!message || !callbacks ||
            genl_.putHeader(message.get(), NL_AUTO_PORT, NL_AUTO_SEQ, family_, 0, flags, command,
                            0) == nullptr ||
            nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, interfaceIndex) < 0 ||
            (station != nullptr &&
             nla_put(message.get(), NL80211_ATTR_MAC, static_cast<int>(station->size()),
                     station->data()) < 0)) {
            return false;
        }
        // Fills in the automatic port and sequence number and adds the request and acknowledge
        // flags. The acknowledgement is what ends a request that is not a dump.
        if (nl_send_auto(socket_.get(), message.get()) < 0) {
            return false;
        }
        // 1 while answers come, 0 once done, negative on an error.
        int state = 1;
        // The callbacks keep bare pointers to handler and state. Both are locals of this call, and
        // the receive loop finishes before they go out of scope.
        nl_cb_set(callbacks.get(), NL_CB_VALID, NL_CB_CUSTOM, &Nl80211::onValid, &handler);
        // A dump ends with a finish message and a single request with an acknowledgement, so both
        // lead to onDone.
        nl_cb_set(callbacks.get(), NL_CB_FINISH, NL_CB_CUSTOM, &Nl80211::onDone, &state);
        nl_cb_set(callbacks.get(), NL_CB_ACK, NL_CB_CUSTOM, &Nl80211::onDone, &state);
        nl_cb_err(callbacks.get(), NL_CB_CUSTOM, &Nl80211::onError, &state);
        // One receive call need not bring the whole answer, as a dump can span several datagrams.
        // The loop goes on until a callback changes state.
        while (state > 0) {
            if (nl_recvmsgs(socket_.get(), callbacks.get()) < 0) {
                return false;
            }
        }
        return state == 0;
    }

private:
    static int onValid(nl_msg* message, void* argument) {
        // Indexed by attribute type, with null for each absent attribute, which is why the readers
        // test an entry before using it.
        nlattr* attributes[NL80211_ATTR_MAX + 1] = {};
        const nlmsghdr* header = nlmsg_hdr(message);
        // The attributes start after the generic netlink header, so its length is skipped. An
        // answer that does not parse is dropped without failing the request.
        if (nla_parse(attributes, NL80211_ATTR_MAX, nlmsg_attrdata(header, GENL_HDRLEN),
                      nlmsg_attrlen(header, GENL_HDRLEN), nullptr) == 0) {
            (*static_cast<MessageHandler*>(argument))(attributes);
        }
        return NL_SKIP;
    }
    static int onDone(nl_msg*, void* argument) {
        *static_cast<int*>(argument) = 0;
        return NL_STOP;
    }
    static int onError(sockaddr_nl*, nlmsgerr* error, void* argument) {
        *static_cast<int*>(argument) = error->error < 0 ? error->error : -1;
        // The stored value is forced below zero, so an error can neither keep the loop running nor
        // pass for success.
        return NL_STOP;
    }

    const GenlLibrary& genl_;
    std::unique_ptr<nl_sock, FreeSocket> socket_;
    int family_ = -1;
};

// Turns a nested rate attribute into RateFacts. A null or malformed attribute gives the defaults,
// so callers may pass an absent entry directly.
RateFacts readRate(nlattr* nested) {
    RateFacts rate;
    nlattr* info[NL80211_RATE_INFO_MAX + 1] = {};
    if (nested == nullptr || nla_parse_nested(info, NL80211_RATE_INFO_MAX, nested, nullptr) != 0) {
        return rate;
    }
    // Both fields count units of 100 kbit/s, so 8667 means 866.7 Mbit/s. The 32-bit field is
    // preferred because the 16-bit one cannot go beyond 65535, or 6553.5 Mbit/s.
    if (info[NL80211_RATE_INFO_BITRATE32] != nullptr) {
        rate.bitrate100k = nla_get_u32(info[NL80211_RATE_INFO_BITRATE32]);
    } else if (info[NL80211_RATE_INFO_BITRATE] != nullptr) {
        rate.bitrate100k = nla_get_u16(info[NL80211_RATE_INFO_BITRATE]);
    }
    // Tested from the newest generation to the oldest; without an MCS attribute the kind keeps its
    // default.
    if (info[NL80211_RATE_INFO_EHT_MCS] != nullptr) {
        rate.kind = RateKind::Eht;
    } else if (info[NL80211_RATE_INFO_HE_MCS] != nullptr) {
        rate.kind = RateKind::He;
    } else if (info[NL80211_RATE_INFO_VHT_MCS] != nullptr) {
        rate.kind = RateKind::Vht;
    } else if (info[NL80211_RATE_INFO_MCS] != nullptr) {
        rate.kind = RateKind::Ht;
    }
    return rate;
}

// Runs once for every BSS in the scan dump and keeps the first associated one. Entries without a
// status, or with a BSSID of the wrong length, are passed over.
void readAssociation(nlattr** attributes, std::optional<Association>& found) {
    nlattr* bss[NL80211_BSS_MAX + 1] = {};
    if (found || attributes[NL80211_ATTR_BSS] == nullptr ||
        nla_parse_nested(bss, NL80211_BSS_MAX, attributes[NL80211_ATTR_BSS], nullptr) != 0) {
        return;
    }
    if (bss[NL80211_BSS_STATUS] == nullptr ||
        nla_get_u32(bss[NL80211_BSS_STATUS]) != NL80211_BSS_STATUS_ASSOCIATED ||
        bss[NL80211_BSS_BSSID] == nullptr ||
        nla_len(bss[NL80211_BSS_BSSID]) != static_cast<int>(sizeof(MacAddress))) {
        return;
    }
    Association association;
    const auto* bssid = static_cast<const std::uint8_t*>(nla_data(bss[NL80211_BSS_BSSID]));
    std::copy_n(bssid, association.bssid.size(), association.bssid.begin());
    if (bss[NL80211_BSS_FREQUENCY] != nullptr) {
        association.frequency = nla_get_u32(bss[NL80211_BSS_FREQUENCY]);
    }
    if (bss[NL80211_BSS_SIGNAL_MBM] != nullptr) {
        // The attribute is a signed count of hundredths of a dBm carried in an unsigned field, so
        // it is cast before dividing. For example, -5250 becomes -52, as the division truncates
        // toward zero.
        association.signalDbm =
            static_cast<std::int32_t>(nla_get_u32(bss[NL80211_BSS_SIGNAL_MBM])) / 100;
    }
    if (nlattr* elements = bss[NL80211_BSS_INFORMATION_ELEMENTS]) {
        association.ssid =
            ssidFromInformationElements({static_cast<const std::uint8_t*>(nla_data(elements)),
                                         static_cast<std::size_t>(nla_len(elements))});
    }
    found = std::move(association);
}

void readStation(nlattr** attributes, std::optional<Station>& found) {
    nlattr* info[NL80211_STA_INFO_MAX + 1] = {};
    if (attributes[NL80211_ATTR_STA_INFO] == nullptr ||
        nla_parse_nested(info, NL80211_STA_INFO_MAX, attributes[NL80211_ATTR_STA_INFO], nullptr) !=
            0) {
        return;
    }
    Station station;
    if (info[NL80211_STA_INFO_SIGNAL] != nullptr) {
        // The byte holds a signed dBm value: 200 read as unsigned is -56 here. Without the cast,
        // each negative signal would come out positive.
        station.signalDbm = static_cast<std::int8_t>(nla_get_u8(info[NL80211_STA_INFO_SIGNAL]));
    }
    station.tx = readRate(info[NL80211_STA_INFO_TX_BITRATE]);
    station.rx = readRate(info[NL80211_STA_INFO_RX_BITRATE]);
    found = station;
}

}  // namespace

std::optional<WifiLink> queryWifiLink(const GenlLibrary& genl, std::uint32_t interfaceIndex) {
    Nl80211 nl80211(genl);
    if (!nl80211.open()) {
        logging::loggers::detection_network()->debug("nl80211 not reachable");
        return std::nullopt;
    }
    std::optional<Association> association;
    // The handler captures the local by reference, which is fine because request calls it only
    // before returning.
    if (!nl80211.request(
            NL80211_CMD_GET_SCAN, NLM_F_DUMP, interfaceIndex, nullptr,
            [&association](nlattr** attributes) { readAssociation(attributes, association); })) {
        return std::nullopt;
    }
    WifiLink link;
    // The scan was read but the interface is not joined to a network, so this is a valid,
    // unconnected answer and not a failure.
    if (!association) {
        return link;
    }
    std::optional<Station> station;
    // A missing station entry only costs the rates.
    nl80211.request(NL80211_CMD_GET_STATION, 0, interfaceIndex, &association->bssid,
                    [&station](nlattr** attributes) { readStation(attributes, station); });

    link.connected = true;
    link.ssid = association->ssid;
    link.bssid = association->bssid;
    // The station entry's signal takes precedence over the one stored with the scan result. If
    // neither is present, the quality is 0.
    const std::optional<int> signal =
        station && station->signalDbm ? station->signalDbm : association->signalDbm;
    link.signalQuality = signal ? qualityFromDbm(*signal) : 0;
    if (station) {
        // The frequency comes from the scan and the rate from the station entry, so the PHY type
        // stays 0 when there is no station.
        link.phyType = phyTypeFromRate(station->tx, association->frequency);
        link.txBitsPerSecond = rateBitsPerSecond(station->tx);
        link.rxBitsPerSecond = rateBitsPerSecond(station->rx);
    }
    return link;
}

}  // namespace system_probes
