// One well-formed reply per web-service reply record, as the web service sends
// them (PascalCase keys, a few values in the lenient forms the readers accept:
// numbers as text, flags as text of digits). The golden tests check what each
// reads into; the mutation table damages them key by key.
#pragma once

#include <string_view>

namespace golden {

// RemainingTime is the number written as text, beside two plain numbers. Unlisted is a key that
// the record does not know and is there to be skipped, so it must not be given the name of a real
// field.
inline constexpr std::string_view kAuthentication = R"json({
  "DateTime": "2024-05-01 10:00:00",
  "Token": "tok-8f2a",
  "RemainingTime": "3600",
  "SafetyInterval": 300,
  "RetryInterval": 60,
  "Unlisted": "ignored"
})json";

// The first id to delete is 18446744073709551615, the largest unsigned 64-bit value; a signed type
// or a double could not hold it exactly. NeedHniUpdate is a flag as text and Longitude a number as
// text, next to a plain Latitude. The statistics add up: 1 + 8 + 2 + 1 gives the 12 tests, and 0 +
// 5 + 0 + 0 gives the 5 on the device.
inline constexpr std::string_view kHello = R"json({
  "Application": {"NewAppVersion": "5.1.0", "NeedHniUpdate": "1"},
  "User": {
    "ID": 77, "Name": "Ada", "Email": "ada@example.org", "StayInformed": true,
    "Timezone": "Europe/Paris", "AvatarURL": "https://img.example.org/a.png",
    "Stats": {"Tests": 12, "TestsFull": 1, "TestsSpeed": 8, "TestsBrowse": 2, "TestsStream": 1,
              "TestsOnDevice": 5, "TestsOnDeviceFull": 0, "TestsOnDeviceSpeed": 5,
              "TestsOnDeviceBrowse": 0, "TestsOnDeviceStream": 0},
    "Device": {"Id": 9, "Customer": {"Id": 3, "Name": "home", "Linked": true,
                                     "LinkedSince": "2023-01-02", "Reassign": false}}
  },
  "DeleteFromHistory": [18446744073709551615, 4],
  "ISP": {"IP": "203.0.113.7", "IPVersion": 4, "Name": "Example Net", "ASN": "AS3215"},
  "GeoIP": {"Latitude": 48.85, "Longitude": "2.35", "RegionCode": "IDF", "CountryCode": "FR"},
  "Terminal": {"Manufacturer": "Acme", "Name": "Box 7", "Code": "B7", "Hashtag": "#box7"},
  "ConsentLayer": {
    "Code": "gdpr", "Version": 3, "ExpiryDays": 365, "DeclineExpiryDays": 30,
    "Locales": [{"Locale": "fr", "Title": "T", "Text": "X", "TextURL": "https://c.example.org",
                 "TextShort": "x", "Button": "B", "ButtonAccept": "Oui", "ButtonDecline": "Non"}]
  },
  "DateTime": "2024-05-01 10:00:01"
})json";

// Complements kHello: an IPv6 address with version 6, a negative latitude, and ASN as a bare
// number where kHello has text with a prefix. The location key is spelled GeoIp here and GeoIP
// there, so the two blocks cannot be copied across unchanged.
inline constexpr std::string_view kNetInfo = R"json({
  "DateTime": "2024-05-01 10:00:02",
  "ISP": {"IP": "2001:db8::1", "IPReverse": "h.example.net", "IPVersion": 6,
          "Techno": "FTTH", "Comment": "", "ASN": 3215,
          "MobileISPName": "", "MobileISPId": "20801"},
  "GeoIp": {"Latitude": -33.9, "Longitude": 151.2, "RegionCode": "NSW", "CountryCode": "AU"}
})json";

// PoolListIds names pool 12, described above it, and also 13, which has no entry, so the two lists
// differ in length. IPv6 is a number and not a JSON boolean, and Type has to be one of the
// PoolType words.
inline constexpr std::string_view kGetPoolList = R"json({
  "PoolList": [{
    "Id": 12, "Name": "Paris 1", "Hoster": "Host Co", "Operator": "Op Co", "IPv6": 1,
    "LocationCountryIso3166": "FR", "LocationCity": "Paris", "LocationAAL1": "IDF",
    "LocationAAL2": "75", "LocationAAL3": "", "LocationLat": 48.8, "LocationLng": 2.3,
    "GlobalBandwidth": 40000, "Type": "ips", "SponsorURL": "https://s.example.org",
    "LogoURI": "https://s.example.org/l.png"
  }],
  "PoolListIds": [12, 13]
})json";

// FileSize is 3000000000, above the signed 32-bit limit of 2147483647, so the field needs a wider
// type. IPVersion, TASThreshold and ApiAuthTime are numbers as text. The pool repeats the one in
// kGetPoolList, but with IPv6 0, type os and empty links. Status, Type and the latency Protocol
// are vocabulary words; an unknown word makes the enum reader throw.
inline constexpr std::string_view kGetServers = R"json({
  "Status": "POOL_FOUND_OK",
  "DateTime": "2024-05-01 10:00:03",
  "IP": "203.0.113.7",
  "IPVersion": "4",
  "Pool": {
    "Id": 12, "Name": "Paris 1", "Hoster": "Host Co", "Operator": "Op Co", "IPv6": 0,
    "LocationCountryIso3166": "FR", "LocationCity": "Paris", "LocationAAL1": "IDF",
    "LocationAAL2": "75", "LocationAAL3": "", "LocationLat": 48.8, "LocationLng": 2.3,
    "GlobalBandwidth": 40000, "Type": "os", "SponsorURL": "", "LogoURI": ""
  },
  "ServerList": [{
    "Id": 501, "Name": "par-1", "Hostname": "par-1.example.net", "IP": "198.51.100.1",
    "IPVersion": 4, "TLSPort": 443, "DownloadURL": "https://par-1.example.net/dl",
    "UploadURL": "https://par-1.example.net/ul", "FlashDownloadURL1": "", "FlashDownloadURL2": "",
    "FlashUploadURL1": "", "FlashUploadURL2": "", "TCPPort": 8080, "TCPProtocol": "http",
    "LatencyURL": "https://par-1.example.net/lat", "UpLink": 10000, "DownLink": 10000
  }],
  "SpeedConfig": {
    "Download": {"Threads": 8, "MaxReceiveBuffer": 1048576, "Duration": 10000,
                 "CacheDuration": 70000, "BlockSize": 65536, "FileSize": 3000000000,
                 "FileType": "bin"},
    "Upload": {"Threads": 4, "ThreadsMax": 32, "MaxSendBuffer": 1048576, "Duration": 10000,
               "CacheDuration": 1500, "MaxBlockSize": 4194304, "RandomBufferSize": 8388608},
    "Latency": {"Samples": 300, "Interval": 100, "Timeout": 3000, "TASThreshold": "0.25",
                "Protocol": "tcp-ec"},
    "ConnectionTimeout": 5000,
    "IOTimeout": 10000
  },
  "IspApi": {
    "ApiSpec": "v2", "Ipv4": "203.0.113.7", "ApiAuthStatusCode": 200,
    "ApiAuthTime": "1700000000",
    "ApiStartCall": {"Url": "https://isp.example.net/start", "Method": "POST",
                     "Headers": {"X-Key": "k", "Accept": "*/*"}, "Payload": {"a": 1},
                     "Timeout": 2000}
  }
})json";

// Two addresses with different ids, so a reader that keeps just one or swaps them can be noticed.
// The spelling is mixed: the list is URLs, but its entries use Url and the interval above it says
// Urls.
inline constexpr std::string_view kGetBrowseConfig = R"json({
  "Status": "OK",
  "DateTime": "2024-05-01 10:00:04",
  "IP": "203.0.113.7",
  "IPVersion": 4,
  "BrowseConfig": {
    "FCPTimeout": 5000, "PageTimeout": 10000, "GlobalTimeout": 60000, "WaitBetweenTests": 500,
    "MinTimeBetweenUrlsStarts": 1000,
    "URLs": [{"Id": 1, "Url": "https://a.example.org"}, {"Id": 2, "Url": "https://b.example.org"}]
  }
})json";

// PlayResolutions is deliberately out of order, 2160, 720, 1080, so sorting on the way in would
// show. Provider, StreamMode and StreamFetchMode use words at positions 2, 1 and 1; none is at
// position 0, which is what a null member is read as. SkipNextVideoPR is a fraction written as
// text.
inline constexpr std::string_view kGetStreamConfig = R"json({
  "Status": "OK",
  "DateTime": "2024-05-01 10:00:05",
  "IP": "203.0.113.7",
  "IPVersion": 4,
  "StreamConfig": {
    "LoadingVideoTimeout": 10000, "BufferingVideoTimeout": 8000, "SkipNextVideoPR": "12.5",
    "MaxPlayingDuration": 15000, "WaitBetweenQualities": 1000,
    "PlayResolutions": [2160, 720, 1080],
    "Video": {
      "Id": 4, "Provider": "youtube", "Code": "abc123", "URL": "https://v.example.org/abc123",
      "Duration": 120000, "StreamMode": "browser", "StreamFetchMode": "legacy",
      "Injections": [{"ScriptLoad": "load()", "ScriptWait": "ready()", "WaitLoopMs": 100,
                      "MaxWaitMs": 5000}],
      "WebStreamInjection": {"Version": "1.2", "BaseURL": "https://p.example.org/",
                             "HTML": "<html></html>", "Script": "play()", "MaxInitMs": 3000,
                             "EngineStorageScript": "store()"}
    },
    "AddHeaders": {"Referer": "https://v.example.org/"}
  }
})json";

// A stream comes in two shapes: 360p is an object with codec, size and address, while 720p is the
// bare address as a string. Both must stay, since each one needs its own branch in a reader.
inline constexpr std::string_view kGetStreams = R"json({
  "Duration": 212000,
  "DashManifestURL": "https://v.example.org/m.mpd",
  "AStream360p": {"CodecId": "18", "CodecName": "avc1", "Fps": 30, "Width": 640, "Height": 360,
                  "URL": "https://v.example.org/360"},
  "AStream720p": "https://v.example.org/720-direct"
})json";

// Fps is text here and a number in kGetStreams. The key starts with Stream instead of AStream, and
// the entry adds Codec, CodecFeatures and Manifest to the members used there.
inline constexpr std::string_view kGetStreamsMpd = R"json({
  "Stream1080p": {"CodecId": "137", "CodecName": "avc1", "Codec": "avc1.640028",
                  "CodecFeatures": "high", "Fps": "60", "Width": 1920, "Height": 1080,
                  "URL": "https://v.example.org/1080", "Manifest": "https://v.example.org/m"}
})json";

// ResultId is text holding 123456789012, which is above the 32-bit limit of 4294967295. In the
// country statistics, BrowsePRAvg is a number and StreamPRAvg the same kind of value as text.
// StatsAal1 is an empty list, which is different from a missing key, and the record's Value has a
// fraction that an integer field would lose.
inline constexpr std::string_view kSaveResult = R"json({
  "Status": "OK",
  "GlobalStatus": "Stored",
  "ResultId": "123456789012",
  "ResultKey": "k-42",
  "Score": 87,
  "SharePictureURL": "https://r.example.org/p.png",
  "FBPictureURL": "https://r.example.org/fb.png",
  "ResultURL": "https://r.example.org/r/42",
  "TweetURL": "https://r.example.org/t/42",
  "StatsCountry": [{"UpdateDate": "2024-04-30", "Samples": 1000, "ISP": "Example Net",
                    "ISPColor": "#ff0000", "ScoreAvg": 70, "DownloadAvg": 250000,
                    "UploadAvg": 50000, "BrowsePRAvg": 81.5, "StreamPRAvg": "77.25"}],
  "StatsAal1": [],
  "RecordCountry": {"Date": "2024-03-01", "ISP": "Example Net", "Value": 940000.5},
  "SavedDateTime": "2024-05-01 10:00:06",
  "ISP": "Example Net",
  "Nominatim": {"Locality": "Paris", "CountryIso3166": "FR"},
  "MetaData": {"campaign": "spring"}
})json";

}  // namespace golden
