// zelto::NetworkIp: getters over its data and the record pattern.
#include "engine/api/network/network_ip.h"

#include "engine/api/network/network_ip_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Emits the shared record code for NetworkIp, which the header declares extern, and returns the
// values stored for one IP family. The record does not say which family it describes; that follows
// from whether it came from Network::ipV4 or Network::ipV6.
template class Record<NetworkIp>;
// New data belongs in pimpl::NetworkIp; a member added to the public class would fail this check.
static_assert(sizeof(NetworkIp) == sizeof(std::shared_ptr<void>));

bool NetworkIp::available() const {
    return pimpl::data_of(*this).available;
}

// Returned by reference, so a caller that needs the ports beyond the life of the data has to copy
// the vector.
const std::vector<std::uint16_t>& NetworkIp::openedPorts() const {
    return pimpl::data_of(*this).openedPorts;
}

const std::string& NetworkIp::ispName() const {
    return pimpl::data_of(*this).ispName;
}

const std::string& NetworkIp::ispCountry() const {
    return pimpl::data_of(*this).ispCountry;
}

const std::string& NetworkIp::address() const {
    return pimpl::data_of(*this).address;
}

const std::string& NetworkIp::addressReverse() const {
    return pimpl::data_of(*this).addressReverse;
}

const std::string& NetworkIp::addressLocal() const {
    return pimpl::data_of(*this).addressLocal;
}

const std::string& NetworkIp::addressGateway() const {
    return pimpl::data_of(*this).addressGateway;
}

const std::string& NetworkIp::asn() const {
    return pimpl::data_of(*this).asn;
}

const std::string& NetworkIp::technology() const {
    return pimpl::data_of(*this).technology;
}

const std::string& NetworkIp::comment() const {
    return pimpl::data_of(*this).comment;
}

}  // namespace zelto
