// zelto::InfoPool and zelto::InfoServer: getters over their data and the
// record pattern.
#include "engine/api/info/info_pool.h"

#include "engine/api/info/info_pool_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Both records declared in info_pool.h get their shared members generated here, where their data
// types are complete.
template class Record<InfoPool>;
template class Record<InfoServer>;
// Guards the layout: each public class may hold only its one handle, so pool and server values are
// added to the data structs instead.
static_assert(sizeof(InfoPool) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(InfoServer) == sizeof(std::shared_ptr<void>));

// Returned by value, so the number can be kept after the pool list is replaced, when views and the
// references taken from them no longer hold.
std::uint32_t InfoPool::poolId() const {
    return pimpl::data_of(*this).poolId;
}

// As with the other strings of pools and servers, the reference leads into the record's data and
// must not be used once that data is replaced.
const std::string& InfoPool::name() const {
    return pimpl::data_of(*this).name;
}

const std::string& InfoPool::type() const {
    return pimpl::data_of(*this).type;
}

bool InfoPool::ipV6() const {
    return pimpl::data_of(*this).ipV6;
}

const std::string& InfoPool::hoster() const {
    return pimpl::data_of(*this).hoster;
}

const std::string& InfoPool::hosterUrl() const {
    return pimpl::data_of(*this).hosterUrl;
}

const std::string& InfoPool::hosterLogoUrl() const {
    return pimpl::data_of(*this).hosterLogoUrl;
}

const std::string& InfoPool::provider() const {
    return pimpl::data_of(*this).provider;
}

// Unsigned, so subtracting a larger figure from it wraps round instead of going negative.
std::uint32_t InfoPool::globalBandwidth() const {
    return pimpl::data_of(*this).globalBandwidth;
}

double InfoPool::locationLatitude() const {
    return pimpl::data_of(*this).locationLatitude;
}

double InfoPool::locationLongitude() const {
    return pimpl::data_of(*this).locationLongitude;
}

const std::string& InfoPool::locationCountry() const {
    return pimpl::data_of(*this).locationCountry;
}

const std::string& InfoPool::locationAal1() const {
    return pimpl::data_of(*this).locationAal1;
}

const std::string& InfoPool::locationAal2() const {
    return pimpl::data_of(*this).locationAal2;
}

const std::string& InfoPool::locationAal3() const {
    return pimpl::data_of(*this).locationAal3;
}

const std::string& InfoPool::locationCity() const {
    return pimpl::data_of(*this).locationCity;
}

std::uint32_t InfoServer::serverId() const {
    return pimpl::data_of(*this).serverId;
}

// Has the same body as InfoPool::name(), but data_of() selects the data by the class of *this, so
// each reads its own struct.
const std::string& InfoServer::name() const {
    return pimpl::data_of(*this).name;
}

const std::string& InfoServer::hostName() const {
    return pimpl::data_of(*this).hostName;
}

const std::string& InfoServer::ip() const {
    return pimpl::data_of(*this).ip;
}

// Streams treat std::uint8_t as a character: convert it to an int before printing, or a 6 comes
// out as a control character.
std::uint8_t InfoServer::ipVersion() const {
    return pimpl::data_of(*this).ipVersion;
}

const std::string& InfoServer::downloadUrl() const {
    return pimpl::data_of(*this).downloadUrl;
}

const std::string& InfoServer::uploadUrl() const {
    return pimpl::data_of(*this).uploadUrl;
}

const std::string& InfoServer::latencyUrl() const {
    return pimpl::data_of(*this).latencyUrl;
}

// The 16 bits cover the whole TCP port range, 0 to 65535.
std::uint16_t InfoServer::tcpPort() const {
    return pimpl::data_of(*this).tcpPort;
}

// Compare it with downLink() rather than subtracting: in 32 unsigned bits, 100 - 300 gives
// 4294967096.
std::uint32_t InfoServer::upLink() const {
    return pimpl::data_of(*this).upLink;
}

std::uint32_t InfoServer::downLink() const {
    return pimpl::data_of(*this).downLink;
}

}  // namespace zelto
