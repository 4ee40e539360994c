// The page texts and scripts around the test media.
#include "support/peers/streams/stream_pages.h"

namespace zelto_test::peers::stream_pages {

namespace {

// Has no autoplay, so opening the page does not start the clip by itself. The length and the line
// counts in the text are plain prose and not built from kClips, so they need changing by hand
// along with the media.
constexpr std::string_view kVideoPage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Local clip</title></head>
<body><h1>Local clip</h1>
<p>Three seconds of the test pattern, at 144, 240, 360 and 720 lines.</p>
<video src="/clip_360.webm" controls muted></video>
</body></html>
)html";

// The streams appear half a second after the second load; the first load
// only reloads the page.
constexpr std::string_view kInjectionPage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Local clip player</title></head>
<body><p id="state">looking for streams</p>
<script>
(function () {
  "use strict";
  window.localStreams = null;
  window.localLog = [];
  function note(text) {
    window.localLog.push(text);
    console.log(text);
  }
  if (sessionStorage.getItem("reloaded") !== "1") {
    sessionStorage.setItem("reloaded", "1");
    note("first load: reloading once");
    setTimeout(function () { location.reload(); }, 300);
    return;
  }
  setTimeout(function () {
    var clips = [[144, 256], [240, 426], [360, 640], [720, 1280]];
    var streams = {};
    clips.forEach(function (clip) {
      streams["AStream" + clip[0] + "p"] = {
        CodecId: "vp09.00.10.08", CodecName: "vp9", Fps: 30,
        Width: clip[1], Height: clip[0],
        URL: location.origin + "/clip_" + clip[0] + ".webm"
      };
    });
    window.localStreams = streams;
    note("found " + clips.length + " streams after one reload");
    document.getElementById("state").textContent = "streams found";
  }, 500);
})();
</script>
</body></html>
)html";

// The closing "started" is the value the script evaluates to. Both settings live on window, which
// a reload discards, so they reach the log only if this ran in the same document as kSecondWait.
// The marks stand inside quoted literals, so the text put there must not hold a bare quote or line
// break.
constexpr std::string_view kFirstLoad =
    R"js(window.injectionFeatures = "{{FEATURES}}"; window.injectionPlatform = "{{PLATFORM}}"; "started")js";
// Null during the whole first load, because the page returns there before it fills localStreams.
// Afterwards it is the number of streams as text, "4" for the four clips.
constexpr std::string_view kFirstWait =
    R"js(window.localStreams ? String(Object.keys(window.localStreams).length) : null)js";
// A bare string expression: it changes nothing on the page and only yields its text.
constexpr std::string_view kSecondLoad = R"js("streams counted: {{INJECTION_RETURN_0}}")js";
// concat builds a new array, so running this repeatedly does not pile up lines in localLog. The
// raw literal keeps the backslash of "\n" for JavaScript, which then joins the lines with real
// line breaks.
constexpr std::string_view kSecondWait = R"js(window.localStreams ? JSON.stringify({
  getStreamsResponse: window.localStreams,
  jsLog: window.localLog.concat(["streams counted {{INJECTION_RETURN_0}}",
                                 "features " + window.injectionFeatures,
                                 "platform " + window.injectionPlatform]).join("\n")
}) : null)js";

// The player script finds the element by its id and takes data-video as the stem of the file
// names: "clip" at 360 lines becomes /clip_360.webm. Browsers let muted video start without a
// user's gesture, which the script's play() call depends on. The page holds no script itself, so
// the player script has to be added from outside.
constexpr std::string_view kPlayerHtml = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Web player</title></head>
<body style="margin:0;background:#000">
<video id="player" data-video="{{VIDEO_ID}}" muted playsinline
       style="display:block;width:100vw;height:100vh"></video>
</body></html>
)html";

// Runs before the page's own scripts in every document of the page. Byte
// figures are the run's running total, in the samples too: the engine adds
// the growth of that total to the test's bytes.
constexpr std::string_view kPlayerScript = R"js((function () {
  "use strict";
  if (window.top !== window) {
    return;
  }
  var platform = {{PLATFORM_INFO}};
  var features = {{FEATURES}};
  var qualities = {{QUALITIES}} || [];
  var config = {{TEST_CONFIG}};
  var log = [];
  function note(text) {
    log.push(text);
  }
  function send(message) {
    window.pageProbeSend(JSON.stringify(message));
  }
  function sendEvent(id, data) {
    send({event: id, data: data});
  }
  function sleep(ms) {
    return new Promise(function (resolve) { setTimeout(resolve, ms); });
  }

  // "getEngineStorage" makes the engine run its storage script, which hands
  // the stored text to localPlayerStorage.
  var storageWaiters = [];
  window.localPlayerStorage = function (text) {
    var waiters = storageWaiters;
    storageWaiters = [];
    waiters.forEach(function (resolve) { resolve(text); });
    return "received";
  };
  function engineStorage() {
    return new Promise(function (resolve) {
      storageWaiters.push(resolve);
      send({action: "getEngineStorage"});
      setTimeout(function () { resolve(null); }, 5000);
    });
  }

  function contentLength(url) {
    return fetch(url, {method: "HEAD", cache: "no-store"})
        .then(function (answer) { return Number(answer.headers.get("Content-Length")) || 0; })
        .catch(function () { return 0; });
  }

  // Plays `url` until it ends or has played `limit` ms.
  function play(video, url, limit) {
    return new Promise(function (resolve) {
      var requested = performance.now();
      var started = null, stalledAt = null, buffering = 0, stalls = 0, done = false;
      var limitTimer = null;
      var loadTimer = setTimeout(function () { finish(1005); }, config.preloadingTimeout || 10000);
      function finish(status) {
        if (done) {
          return;
        }
        done = true;
        clearTimeout(loadTimer);
        clearTimeout(limitTimer);
        var now = performance.now();
        if (stalledAt !== null) {
          buffering += now - stalledAt;
        }
        video.onplaying = video.onwaiting = video.onended = video.onerror = null;
        video.pause();
        resolve({
          status: status,
          width: video.videoWidth,
          height: video.videoHeight,
          loading: Math.round((started === null ? now : started) - requested),
          playing: started === null ? 0 : Math.round(Math.max(0, now - started - buffering)),
          buffering: Math.round(buffering),
          stalls: stalls
        });
      }
      video.onplaying = function () {
        var now = performance.now();
        if (started === null) {
          started = now;
          clearTimeout(loadTimer);
          limitTimer = setTimeout(function () { finish(1001); }, limit);
        } else if (stalledAt !== null) {
          buffering += now - stalledAt;
          stalledAt = null;
        }
      };
      video.onwaiting = function () {
        if (started !== null && stalledAt === null) {
          stalls += 1;
          stalledAt = performance.now();
        }
      };
      video.onended = function () { finish(1001); };
      video.onerror = function () { finish(1003); };
      video.muted = true;
      video.src = url;
      video.play().catch(function () {});
    });
  }

  async function waitBeforeNext(wait) {
    while (wait > 0) {
      sendEvent(36430, {wait: wait});
      var tick = Math.min(wait, 500);
      await sleep(tick);
      wait -= tick;
    }
    sendEvent(36430, {wait: 0});
  }

  async function run() {
    var video = document.getElementById("player");
    var code = video.getAttribute("data-video");
    note("platform " + platform.platform + " on " + platform.osName +
         ", features " + JSON.stringify(features));
    sendEvent(36300, {durationLimit: config.durationLimit});
    note("engine storage at start " + await engineStorage());

    var bytes = 0, rates = [];
    for (var i = 0; i < qualities.length; ++i) {
      var lines = qualities[i].resolution;
      var width = Math.floor(lines * 16 / 9 / 2) * 2;
      var url = location.origin + "/" + code + "_" + lines + ".webm";
      var startedAt = performance.now();
      sendEvent(36401, {width: width, height: lines, host: location.host, codec: "vp9",
                        codecId: "vp09.00.10.08", mime: "video/webm", fps: 30});
      var outcome = await play(video, url, config.durationLimit || 10000);
      if (outcome.status === 1001) {
        bytes += await contentLength(url);
      }
      var spent = outcome.loading + outcome.playing;
      var rate = spent > 0 ? Math.round(1000 * outcome.playing / spent) / 10 : 0;
      if (outcome.status === 1001) {
        rates.push(rate);
      }
      note(lines + " lines: " + outcome.status);
      sendEvent(36420, {
        status: outcome.status, progress: 100, serverHost: location.host, resolution: lines,
        width: outcome.width || width, height: outcome.height || lines, fps: 30,
        transport: "direct", codec: "vp9", codecId: "vp09.00.10.08", codecFeatures: "",
        loadingTime: outcome.loading, bufferingTime: outcome.buffering,
        bufferingCount: outcome.stalls, playingTime: outcome.playing,
        performanceRate: rate, bytesTransferred: bytes
      });
      sendEvent(36410, {globalProgress: 100 * (i + 1) / qualities.length,
                        currentPlayingProgress: 100, currentLoadingProgress: 100,
                        bytesTransferred: bytes, durationLimit: config.durationLimit});
      if (i + 1 < qualities.length) {
        var elapsed = performance.now() - startedAt;
        await waitBeforeNext(Math.round(Math.max(config.idleTimeBeforeNextResolution || 0,
                                                 (config.minTimeBetweenResolutionsStarts || 0) -
                                                     elapsed)));
      }
    }

    // Text with a quote, a backslash and a line break must come back as it
    // was stored.
    var stored = "{\"runs\":1}\nsecond line: \"quoted\" \\ end";
    send({action: "setEngineStorage", engineStorage: stored});
    var back = await engineStorage();
    note(back === stored ? "engine storage round trip ok"
                         : "engine storage came back as " + JSON.stringify(back));

    var average = rates.length === 0 ? 0 : rates.reduce(function (a, b) { return a + b; }) /
                                               rates.length;
    send({event: 36510,
          data: {status: rates.length === 0 ? 1008 : 1001, performanceRateAverage: average,
                 bytesTransferred: bytes},
          jsLog: log.join("\n")});
  }

  document.addEventListener("DOMContentLoaded", function () {
    run().catch(function (error) {
      note("player failed: " + error);
      send({event: 36440, jsLog: log.join("\n")});
    });
  });
})();
)js";

// The stored text lands inside a quoted literal, so it must be escaped for JavaScript first. The
// player checks just this by storing a quote, a backslash and a line break and comparing the
// result with ===. The guard covers documents without the function, such as frames, where the
// player script returns before defining it.
constexpr std::string_view kEngineStorageScript =
    R"js(window.localPlayerStorage ? window.localPlayerStorage("{{JSON}}") : "no player")js";

}  // namespace

// Views the constant table, so the span never dangles. The injection page repeats the same sizes
// in its script, and kInjectionFound names their number, so a new clip has to be entered in all
// three places.
std::span<const Clip> clips() {
    return kClips;
}

// The view is of a literal and stays valid for the whole run, as do those of the other text
// functions here.
std::string_view video_page() {
    return kVideoPage;
}

// The reload flag is kept per tab and origin: loading again in the same tab skips the reload,
// while a new tab or a peer on another port goes through it. Each document starts with an empty
// localLog, so the note of the first load is gone by the time the streams are found.
std::string_view injection_page() {
    return kInjectionPage;
}

// Each inner list consists of pairs that begin with a string, which the JSON library turns into an
// object; json::array keeps the outer one a list. The order matters, as the second entry's wait
// script reads the settings that the first entry's load script left on window. The page needs at
// least 300 + 500 ms for its reload and its delay, far below the first limit of 10000.
nlohmann::json injection_commands() {
    return nlohmann::json::array({{{"ScriptLoad", kFirstLoad},
                                   {"ScriptWait", kFirstWait},
                                   {"WaitLoopMs", 200},
                                   {"MaxWaitMs", 10000}},
                                  {{"ScriptLoad", kSecondLoad},
                                   {"ScriptWait", kSecondWait},
                                   {"WaitLoopMs", 200},
                                   {"MaxWaitMs", 5000}}});
}

// Returned as a template: the video's id still has to be filled in.
std::string_view player_html() {
    return kPlayerHtml;
}

// The marks stand unquoted here, unlike in kFirstLoad, so they must be filled with JavaScript
// values; null qualities become an empty list and end in status 1008. Every way a clip can end
// goes through finish(), where only the first call counts: 1001 when it ended or reached the
// limit, 1003 for an error, 1005 for a loading timeout. Only 1001 adds to the bytes and the
// average. Loading for 200 ms and playing for 3000 gives a rate of 93.8. Widths are rounded down
// to even numbers, so 240 lines give 426.
std::string_view player_script() {
    return kPlayerScript;
}

// The other half of the player's engineStorage(): each call there queues a waiter, and one run of
// this script resolves all that are queued. A waiter left without an answer resolves to null after
// 5 seconds, so a missing reply shows up in the log instead of hanging the test.
std::string_view engine_storage_script() {
    return kEngineStorageScript;
}

}  // namespace zelto_test::peers::stream_pages
