// zelto::NetworkIp: what is known of one IP family on the active interface
// (Network::ipV4, Network::ipV6): the interface's own and gateway addresses,
// which the interface scan fills, and the public address with the provider
// facts that the web service's network-information reply brings. Members
// common to all records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT NetworkIp : public Record<NetworkIp> {
public:
    using Record::Record;

    // The web service answered the network-information request over this family.
    bool available() const;
    // Port numbers of this family; only records read from JSON carry any.
    const std::vector<std::uint16_t>& openedPorts() const;
    const std::string& ispName() const;     // the provider's name
    const std::string& ispCountry() const;  // country code of the public address
    // The public address as the web service sees it.
    const std::string& address() const;
    // Reverse name of the public address; empty when the service gave none.
    const std::string& addressReverse() const;
    // The interface's own address of this family, in the family's text form.
    const std::string& addressLocal() const;
    // The family's default gateway on the interface, in the same form.
    const std::string& addressGateway() const;
    // Autonomous system of the public address, as decimal text.
    const std::string& asn() const;
    const std::string& technology() const;  // access technology named by the service
    const std::string& comment() const;     // free text of the service
};

extern template class Record<NetworkIp>;

}  // namespace zelto
