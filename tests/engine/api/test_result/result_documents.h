// Stored result documents for the tests: a full one as the engine writes it
// after an interrupted full test on Wi-Fi and saved by the web service, and
// the partial ones the desktop program writes itself for results it takes
// from the web service's history, or that older and newer versions wrote.
#pragma once

#include <string_view>

namespace result_documents {

// Every key of the result present, every part filled the way a real test
// fills it. The laptop was docked while the stream part played its second
// resolution: the Wi-Fi gave way to the dock's Ethernet and the network
// change interrupted the test.
inline constexpr std::string_view kFull = R"json({
  "resultId": 9876543210,
  "resultKey": "a3f9c2e1-7b4d-4e0a-9c55-2f1e8d7b6a90",
  "interrupted": true,
  "interruptEvent": 26010,
  "interruptStep": 36400,
  "globalStatus": 1007,
  "globalBytesTransferred": 1873201559,
  "score": 1784,
  "scenarioMetadata": "{\"campaign\":\"soirée\"}",
  "scenarioRunId": "run-2024-06-03-1912",
  "metadata": "{\"rank\":12}",
  "dateStart": 1717441920,
  "dateEnd": 1717441987,
  "globalTimeElapsed": 66812,
  "app": {
    "appPlatform": "desktop", "appVersion": "2.15.12.3", "appVersionShort": "2.15.12",
    "engineVersion": "4.15.11.1", "engineVersionShort": "4.15.11"
  },
  "device": {
    "systemBrand": "LENOVO", "systemModel": "ThinkPad T14 Gen 3", "boardBrand": "LENOVO",
    "boardModel": "21AH00BUFR", "zeltoBrand": "Lenovo", "zeltoModel": "ThinkPad T14",
    "zeltoHashtag": "#lenovo-t14", "uuid": "4c4c4544-0042-3510-8052-b4c04f4d3633",
    "os": "Debian GNU/Linux", "osType": "linux", "osVersion": "12", "osCodeName": "bookworm",
    "osFlavor": "", "osLanguage": "fr", "hackedDevice": false, "cpuBrand": "GenuineIntel",
    "cpuModel": "12th Gen Intel(R) Core(TM) i7-1260P", "cpuArchitecture": "x86_64",
    "cpuFrequency": 2100, "cpuCores": 12, "cpuAesSupport": true, "kernelType": "Linux",
    "kernelVersion": "6.1.0-21-amd64", "ram": 33554432000
  },
  "networkStart": {
    "type": 2001, "typeSystem": 71, "macAddress": "a4:5e:60:01:02:03", "name": "wlp0s20f3",
    "controllerName": "Intel Corporation Alder Lake-P PCH CNVi WiFi", "downLinkSpeed": 1201,
    "upLinkSpeed": 1201, "duplexMode": "full",
    "ipV4": {
      "available": true, "openedPorts": [80, 443], "ispName": "Fibre Ouest", "ispCountry": "FR",
      "address": "203.0.113.7", "addressReverse": "host-7.fibre-ouest.example",
      "addressLocal": "192.168.1.20", "addressGateway": "192.168.1.1", "asn": "64500",
      "technology": "FTTH", "comment": ""
    },
    "ipV6": {
      "available": true, "openedPorts": [], "ispName": "Fibre Ouest", "ispCountry": "FR",
      "address": "2001:db8:1f::7", "addressReverse": "", "addressLocal": "fe80::1c2:3ff:fe04:506",
      "addressGateway": "fe80::1", "asn": "64500", "technology": "FTTH", "comment": ""
    },
    "ipDefaultStack": 4,
    "wifi": {
      "ssid": "Maison ☕", "bssid": "00:1a:2b:3c:4d:5e", "frequency": 5180,
      "standard": "802_11ax", "signalRssi": -72, "signalLevel": 76
    },
    "vpns": ""
  },
  "networkEnd": {
    "type": 2003, "typeSystem": 6, "macAddress": "8c:ae:4c:10:20:30", "name": "enx8cae4c102030",
    "controllerName": "Realtek USB 2.5GbE", "downLinkSpeed": 2500, "upLinkSpeed": 2500,
    "duplexMode": "full",
    "ipV4": {
      "available": true, "openedPorts": [80, 443], "ispName": "Fibre Ouest", "ispCountry": "FR",
      "address": "203.0.113.7", "addressReverse": "host-7.fibre-ouest.example",
      "addressLocal": "192.168.1.31", "addressGateway": "192.168.1.1", "asn": "64500",
      "technology": "FTTH", "comment": ""
    },
    "ipDefaultStack": 4, "vpns": ""
  },
  "networkBest": {
    "type": 2001, "typeSystem": 71, "macAddress": "a4:5e:60:01:02:03", "name": "wlp0s20f3",
    "controllerName": "Intel Corporation Alder Lake-P PCH CNVi WiFi", "downLinkSpeed": 1201,
    "upLinkSpeed": 1201, "duplexMode": "full", "ipDefaultStack": 4,
    "wifi": {
      "ssid": "Maison ☕", "bssid": "00:1a:2b:3c:4d:5e", "frequency": 5180,
      "standard": "802_11ax", "signalRssi": -70, "signalLevel": 80
    },
    "vpns": ""
  },
  "locationStart": {
    "timestamp": 17174419200000000, "type": 3001, "latitude": 47.2184, "longitude": -1.5536,
    "accuracy": 5000.0, "altitude": 0.0, "altitudeAccuracy": 0.0, "fake": false
  },
  "locationEnd": {
    "timestamp": 17174419870000000, "type": 3001, "latitude": 47.2184, "longitude": -1.5536,
    "accuracy": 5000.0, "altitude": 0.0, "altitudeAccuracy": 0.0, "fake": false
  },
  "locationUser": {
    "timestamp": 0, "type": 3005, "latitude": 47.21725, "longitude": -1.55336,
    "accuracy": 0.0, "altitude": 0.0, "altitudeAccuracy": 0.0, "fake": false
  },
  "locationGeocoding": {
    "country": "FR", "aal1": "Pays de la Loire", "aal2": "Loire-Atlantique",
    "locality": "Nantes", "fullAddress": "2 Place Royale, 44000 Nantes"
  },
  "environmentStart": {"batteryLevel": 0.82, "batteryCharging": false, "metadata": "undocked"},
  "environmentEnd": {"batteryLevel": 0.81, "batteryCharging": true, "metadata": "docked"},
  "speed": {
    "status": 1001,
    "pool": {
      "poolId": 42, "name": "Paris", "type": "ips", "provider": "Carrier", "hoster": "Hosting SAS",
      "hosterUrl": "https://hosting.example", "hosterLogoUrl": "https://hosting.example/logo.png",
      "globalBandwidth": 40000, "ipV6": true, "locationCountry": "FR",
      "locationAal1": "Île-de-France", "locationAal2": "Paris", "locationAal3": "",
      "locationCity": "Paris", "locationLatitude": 48.8566, "locationLongitude": 2.3522
    },
    "ipDefaultStack": 4, "sourcePortRangeMin": 49152, "sourcePortRangeMax": 65535,
    "download": {
      "threads": 8, "duration": 10000, "slowStartDuration": 1500, "connectionTime": 21,
      "handshakeTime": 43, "averageExcludingSlowStart": 923456789.5,
      "averageIncludingSlowStart": 881234567.25, "peak": 951000000.0, "tcpPacketLoss": 0.12,
      "tcpLoadedLatency": 38.5, "tcpLoadedJitter": 4.75, "bytesTransferred": 1101234567,
      "samples": [
        {"timeProgressExcludingSlowStart": 0.0, "timeProgressIncludingSlowStart": 15.0,
         "sizeProgressIncludingSlowStart": 12.5, "slowStartPeriod": true, "bitrate": 612000000.0,
         "duration": 1500, "bytesTransferred": 114750000},
        {"timeProgressExcludingSlowStart": 100.0, "timeProgressIncludingSlowStart": 100.0,
         "sizeProgressIncludingSlowStart": 100.0, "slowStartPeriod": false,
         "bitrate": 923456789.5, "duration": 8500, "bytesTransferred": 986484567}
      ],
      "serversStats": [
        {"server": {"serverId": 7, "name": "paris-1", "hostName": "paris-1.speed.example",
                    "ip": "198.51.100.10", "ipVersion": 4, "tcpPort": 8080, "downLink": 10000,
                    "upLink": 10000, "downloadUrl": "https://paris-1.speed.example/download",
                    "uploadUrl": "https://paris-1.speed.example/upload",
                    "latencyUrl": "wss://paris-1.speed.example/latency"},
         "tag": "main", "bytesTransferred": 1101234567, "averageExcludingSlowStart": 923456789.5,
         "averageIncludingSlowStart": 881234567.25, "peak": 951000000.0, "tcpPacketLoss": 0.12,
         "tcpLoadedLatency": 38.5, "tcpLoadedJitter": 4.75, "tcpInfo": "{\"rtt\":38500}",
         "samples": [
           {"timeProgressExcludingSlowStart": 100.0, "timeProgressIncludingSlowStart": 100.0,
            "sizeProgressIncludingSlowStart": 100.0, "slowStartPeriod": false,
            "bitrate": 923456789.5, "duration": 8500, "bytesTransferred": 986484567}
         ]}
      ],
      "serverIdentifiers": ["7"]
    },
    "upload": {
      "threads": 8, "duration": 10000, "slowStartDuration": 1500, "connectionTime": 22,
      "handshakeTime": 45, "averageExcludingSlowStart": 301234567.0,
      "averageIncludingSlowStart": 290000000.0, "peak": 322000000.0, "tcpLoadedLatency": 51.0,
      "tcpLoadedJitter": 9.5, "bytesTransferred": 359876543,
      "samples": [
        {"timeProgressExcludingSlowStart": 100.0, "timeProgressIncludingSlowStart": 100.0,
         "sizeProgressIncludingSlowStart": 100.0, "slowStartPeriod": false,
         "bitrate": 301234567.0, "duration": 8500, "bytesTransferred": 320062977}
      ],
      "serversStats": [],
      "serverIdentifiers": ["7"]
    },
    "latency": {
      "average": 12.4, "minimum": 10.9, "median": 12.1, "jitter": 0.8,
      "samples": [
        {"status": 1001, "progress": 50.0, "latency": 12.1},
        {"status": 1001, "progress": 100.0, "latency": 12.7}
      ],
      "serversStats": [],
      "serverIdentifiers": ["7", "8"]
    }
  },
  "browse": {
    "status": 1001, "ipDefaultStack": 4, "globalProgress": 100.0, "timeBeforeNextUrl": 0,
    "timeElapsed": 14210, "performanceRateAverage": 83.5, "bytesTransferred": 6123456,
    "samples": [
      {"status": 1001, "progress": 50.0, "url": "https://www.example.org/", "urlId": 3,
       "firstContentfulPaint": 412, "loadingTime": 1890, "performanceRate": 88.0,
       "bytesTransferred": 2345678},
      {"status": 1005, "progress": 100.0, "url": "https://news.example.com/", "urlId": 11,
       "firstContentfulPaint": 0, "loadingTime": 10000, "performanceRate": 79.0,
       "bytesTransferred": 3777778}
    ]
  },
  "stream": {
    "status": 1007, "ipDefaultStack": 4, "player": "html5", "playerVersion": "3.1",
    "provider": 4502, "code": "aqz-KE-bpKQ", "videoId": 17, "globalProgress": 60.0,
    "currentPlayingProgress": 20.0, "currentLoadingProgress": 35.0,
    "timeBeforeNextResolution": 0, "timeElapsed": 31500, "performanceRateAverage": 91.25,
    "bytesTransferred": 405967436,
    "samples": [
      {"status": 1001, "progress": 100.0, "serverHost": "rr3---sn.video.example",
       "resolution": 1080, "width": 1920, "height": 1080, "fps": 30, "transport": "dash",
       "codec": "vp9", "codecId": "248", "codecFeatures": "hdr=0", "loadingTime": 820,
       "bufferingTime": 0, "bufferingCount": 0, "playingTime": 20000,
       "performanceRate": 97.5, "bytesTransferred": 301234567},
      {"status": 1007, "progress": 20.0, "serverHost": "rr3---sn.video.example",
       "resolution": 2160, "width": 3840, "height": 2160, "fps": 60, "transport": "dash",
       "codec": "av01", "codecId": "401", "codecFeatures": "", "loadingTime": 2400,
       "bufferingTime": 1350, "bufferingCount": 2, "playingTime": 4000,
       "performanceRate": 85.0, "bytesTransferred": 104732869}
    ]
  },
  "share": {
    "resultUrl": "https://results.example/r/9876543210",
    "pictureUrl": "https://results.example/p/9876543210.png",
    "facebookUrl": "https://results.example/fb/9876543210.png",
    "twitterUrl": "https://results.example/t/9876543210?lang=fr"
  },
  "countryStats": [
    {"lastUpdate": 1717372800, "samples": 48211, "isp": "Fibre Ouest", "ispColor": "#e2001a",
     "scoreAverage": 1520.0, "downloadAverage": 612000000.0, "uploadAverage": 240000000.0,
     "browseAverage": 81.25, "streamAverage": 88.5},
    {"lastUpdate": 1717372800, "samples": 30977, "isp": "Câble Est", "ispColor": "#0055a4",
     "scoreAverage": 1310.0, "downloadAverage": 498000000.0, "uploadAverage": 61000000.0,
     "browseAverage": 77.0, "streamAverage": 84.75}
  ],
  "countryRecord": {"lastUpdate": 1717286400, "isp": "Fibre Ouest", "value": 2350.5},
  "localStats": [
    {"lastUpdate": 1717372800, "samples": 2210, "isp": "Fibre Ouest", "ispColor": "#e2001a",
     "scoreAverage": 1602.0, "downloadAverage": 655000000.0, "uploadAverage": 251000000.0,
     "browseAverage": 82.5, "streamAverage": 89.0}
  ],
  "localRecord": {"lastUpdate": 1717200000, "isp": "Fibre Ouest", "value": 2101.0},
  "ispApi": {
    "apiSpec": "1.2", "ipv4": "203.0.113.7", "ipv6": "2001:db8:1f::7", "authStatus": "ok",
    "authStatusCode": 200, "authError": "", "authTime": 1717441921,
    "apiStartResp": {"url": "https://api.fibre-ouest.example/test/start", "method": "POST",
                     "statusCode": 200, "statusMessage": "OK",
                     "headers": {"Content-Type": "application/json"},
                     "body": "{\"session\":\"s-81\"}", "time": 120},
    "apiEndResp": {"url": "https://api.fibre-ouest.example/test/end", "method": "POST",
                   "statusCode": 204, "statusMessage": "No Content", "headers": {},
                   "body": "", "time": 95}
  },
  "config": {
    "type": 7, "typeAuto": false, "idleTimeBeforeNextTest": 1000,
    "idleTimeBeforeNextTestAuto": true, "repeat": 2, "repeatAuto": false,
    "customInterruptEvents": [26020], "customInterruptEventsAuto": false,
    "environmentMetadataStart": true, "environmentMetadataStartAuto": false,
    "environmentMetadataEnd": true, "environmentMetadataEndAuto": false,
    "metadata": "{\"extended_parameters\":{\"probe\":\"nightly\"}}", "metadataAuto": false,
    "speed": {
      "poolId": 42, "poolIdAuto": false, "protocol": 4004, "protocolAuto": false,
      "download": {"threads": 8, "threadsAuto": true, "duration": 10000, "durationAuto": false},
      "upload": {"threads": 8, "threadsAuto": true, "duration": 10000, "durationAuto": false},
      "latency": {"samples": 20, "samplesAuto": false}
    },
    "browse": {"urls": ["https://www.example.org/", "https://news.example.com/"],
               "urlsAuto": false},
    "stream": {"resolutions": [1080, 2160], "resolutionsAuto": false, "provider": 4502,
               "providerAuto": false, "code": "aqz-KE-bpKQ", "codeAuto": false}
  }
})json";

// What the desktop program writes for a result from the web service's
// history: a handful of keys, the rest left to the readers' defaults.
inline constexpr std::string_view kHistoryEntry = R"json({
  "config": {"type": 4},
  "resultId": 1234567,
  "resultKey": "k-77f0",
  "score": 1290,
  "dateStart": 1704067200,
  "app": {"appPlatform": "desktop", "appVersion": "2.14.0.1"},
  "networkStart": {"type": 2003, "ipV4": {"ispName": "Câble Est"}},
  "locationStart": {"latitude": 48.5734, "longitude": 7.7521},
  "speed": {"download": {"averageExcludingSlowStart": 498000000.0},
            "upload": {"averageExcludingSlowStart": 61000000.0},
            "latency": {"average": 18.2}},
  "browse": {"performanceRateAverage": 77.0},
  "stream": {"performanceRateAverage": 84.75}
})json";

// Written by other versions of the program: keys this reader does not know
// (at several depths), numbers as texts, null and empty forms, and an object
// where a text belongs.
inline constexpr std::string_view kOtherVersion = R"json({
  "formatVersion": 3,
  "resultId": "42",
  "score": 880.9,
  "interrupted": "1",
  "metadata": {"rank": 3, "area": "44"},
  "device": null,
  "networkStart": {"type": 2001, "wifi": {"ssid": "Bureau", "channelWidth": 80}, "dns": ["x"]},
  "locationEnd": null,
  "environmentStart": [],
  "speed": {"status": 1001, "download": {"peak": "9.5e8", "legacyBurst": true}},
  "share": {},
  "countryStats": null,
  "localStats": [{"isp": "Fibre Ouest", "samples": "12", "rank": 1}, {"rank": 2}],
  "countryRecord": {"value": 1999},
  "config": {"type": 1, "speed": {"download": {"threads": "4", "mode": "burst"}}}
})json";

}  // namespace result_documents
