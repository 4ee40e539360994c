<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
    <context>
        <name>MainWindow</name>
        <message>
            <source>Aborted</source>
            <translation>Aborted</translation>
        </message>
        <message>
            <source>About</source>
            <translation>About</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>My account</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Automatic</translation>
        </message>
        <message>
            <source>BAnalyse</source>
            <translation>Analyse</translation>
        </message>
        <message>
            <source>BCompare</source>
            <translation>Compare</translation>
        </message>
        <message>
            <source>BGeneralTermsOfService</source>
            <translation>General terms of service</translation>
        </message>
        <message>
            <source>BPrivacyPolicy</source>
            <translation>Privacy policy</translation>
        </message>
        <message>
            <source>BReStartTest</source>
            <translation>Restart the test</translation>
        </message>
        <message>
            <source>BrowseExplain</source>
            <translation>The browsing test loads a few web pages one after another in a browser and times each one. Every card shows a page’s loading time and its performance rate: green is good, orange average, red poor.</translation>
        </message>
        <message>
            <source>BrowseTest</source>
            <translation>Browsing test</translation>
        </message>
        <message>
            <source>BrowseTests</source>
            <translation>Browsing</translation>
        </message>
        <message>
            <source>Browsing</source>
            <translation>Browsing</translation>
        </message>
        <message>
            <source>BShare</source>
            <translation>Share</translation>
        </message>
        <message>
            <source>BStartTest</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>button_cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>button_install</source>
            <translation>Install</translation>
        </message>
        <message>
            <source>CachingData</source>
            <translation>Preparing the data…</translation>
        </message>
        <message>
            <source>cancel_unexpected_error</source>
            <translation>The test was stopped by an unexpected error.</translation>
        </message>
        <message>
            <source>Canceled</source>
            <translation>Canceled</translation>
        </message>
        <message>
            <source>CancelNetworkChanged</source>
            <translation>The network changed during the test.</translation>
        </message>
        <message>
            <source>CancelTestError</source>
            <translation>The service cannot be reached: tests are not available for now.</translation>
        </message>
        <message>
            <source>CantSignIn</source>
            <translation>Signing in failed. Check your e-mail address and your password.</translation>
        </message>
        <message>
            <source>CardTests_%1</source>
            <translation>%1 tests</translation>
        </message>
        <message>
            <source>ChartsLoadedJitter</source>
            <translation>Loaded jitter</translation>
        </message>
        <message>
            <source>ChartsLoadedLatency</source>
            <translation>Loaded latency</translation>
        </message>
        <message>
            <source>ChartsPacketloss</source>
            <translation>Packet loss</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Contact</source>
            <translation>Contact</translation>
        </message>
        <message>
            <source>ContactResponse</source>
            <translation>We will answer you by e-mail.</translation>
        </message>
        <message>
            <source>ContactSent</source>
            <translation>Message sent.</translation>
        </message>
        <message>
            <source>Continue</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>CreateMineTitle</source>
            <translation>Create your account:</translation>
        </message>
        <message>
            <source>DataReception</source>
            <translation>Receiving data…</translation>
        </message>
        <message>
            <source>dataSentToServerKO</source>
            <translation>The results could not be sent to the server.</translation>
        </message>
        <message>
            <source>DataUpload</source>
            <translation>Sending data…</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>Closing</source>
            <translation>Closing the connections</translation>
        </message>
        <message>
            <source>ExplainPoints</source>
            <translation>Your score sums up the speed, browsing and streaming results of this test: the higher, the better your connection serves you.</translation>
        </message>
        <message>
            <source>na</source>
            <translation>n/a</translation>
        </message>
        <message>
            <source>Ping</source>
            <translation>Measuring the latency</translation>
        </message>
        <message>
            <source>average</source>
            <translation>average</translation>
        </message>
        <message>
            <source>Jitter</source>
            <translation>jitter</translation>
        </message>
        <message>
            <source>Score</source>
            <translation>Score</translation>
        </message>
        <message>
            <source>TestComingSoon</source>
            <translation>Coming next</translation>
        </message>
        <message>
            <source>OptimizeTitle</source>
            <translation>How fast is your connection?</translation>
        </message>
        <message>
            <source>OptimizeInfo</source>
            <translation>The speed test measures how fast data comes down to this computer and goes up from it, and how long a short message takes to make the round trip to the measurement server. Press start: it takes less than a minute.</translation>
        </message>
        <message>
            <source>StartSpeedTest</source>
            <translation>START</translation>
        </message>
        <message>
            <source>StartFullTest</source>
            <translation>START</translation>
        </message>
        <message>
            <source>BChooseYourServer</source>
            <translation>Choose your server</translation>
        </message>
        <message>
            <source>AutomaticServerSelection</source>
            <translation>Server chosen automatically</translation>
        </message>
        <message>
            <source>Latency</source>
            <translation>Latency</translation>
        </message>
        <message>
            <source>Upload</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>Duration</source>
            <translation>Loading time</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>FCPTimeout</source>
            <translation>Page too slow to show</translation>
        </message>
        <message>
            <source>FetchError</source>
            <translation>The streams of %1 could not be fetched.</translation>
        </message>
        <message>
            <source>Free</source>
            <translation>free</translation>
        </message>
        <message>
            <source>FullTest</source>
            <translation>Full test</translation>
        </message>
        <message>
            <source>FullTests</source>
            <translation>Full</translation>
        </message>
        <message>
            <source>GDPR1_init</source>
            <translation>Welcome! Before your first test, please read our terms.</translation>
        </message>
        <message>
            <source>GDPR1_update</source>
            <translation>Our terms of service and privacy policy have changed.</translation>
        </message>
        <message>
            <source>GDPR2_init</source>
            <translation>They say what we measure and how we handle your data.</translation>
        </message>
        <message>
            <source>GDPR2_update</source>
            <translation>Please read the new versions before your next test.</translation>
        </message>
        <message>
            <source>GDPR5</source>
            <translation>By continuing, you accept both.</translation>
        </message>
        <message>
            <source>GetPoolError</source>
            <translation>The list of test servers could not be loaded.</translation>
        </message>
        <message>
            <source>GetServerConfig</source>
            <translation>Getting the test settings…</translation>
        </message>
        <message>
            <source>History</source>
            <translation>History</translation>
        </message>
        <message>
            <source>kbps</source>
            <translation>kbit/s</translation>
        </message>
        <message>
            <source>kiops</source>
            <translation>Kibit/s</translation>
        </message>
        <message>
            <source>Loading</source>
            <translation>Loading…</translation>
        </message>
        <message>
            <source>LoadingTime</source>
            <translation>Buffering</translation>
        </message>
        <message>
            <source>LoadingWebservice</source>
            <translation>Contacting the service…</translation>
        </message>
        <message>
            <source>LoginTestsHere_%1</source>
            <translation>%1 tests on this computer</translation>
        </message>
        <message>
            <source>Manual</source>
            <translation>Manual</translation>
        </message>
        <message>
            <source>map_last_update</source>
            <translation>A new version is available</translation>
        </message>
        <message>
            <source>MapsRetreivingInfo</source>
            <translation>Looking for the test servers…</translation>
        </message>
        <message>
            <source>Mbps</source>
            <translation>Mbit/s</translation>
        </message>
        <message>
            <source>Miops</source>
            <translation>Mibit/s</translation>
        </message>
        <message>
            <source>ms</source>
            <translation>ms</translation>
        </message>
        <message>
            <source>NetChanged</source>
            <translation>Network changed</translation>
        </message>
        <message>
            <source>NetDown</source>
            <translation>Network down</translation>
        </message>
        <message>
            <source>NewVersionAvailable_%2</source>
            <translation>&lt;b&gt;Version %2 is available.&lt;/b&gt;&lt;br/&gt;You have version %1.</translation>
        </message>
        <message>
            <source>NoConnection</source>
            <translation>The network connection was lost.</translation>
        </message>
        <message>
            <source>None</source>
            <translation>None</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Completed</translation>
        </message>
        <message>
            <source>Parameters</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Perform</source>
            <translation>Performance</translation>
        </message>
        <message>
            <source>PerfRate</source>
            <translation>Performance</translation>
        </message>
        <message>
            <source>PreLoadingTime</source>
            <translation>Loading</translation>
        </message>
        <message>
            <source>ResultsLoading</source>
            <translation>Loading the results…</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>ServerConnection</source>
            <translation>Connecting to the server…</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Skipped</translation>
        </message>
        <message>
            <source>SpeedTest</source>
            <translation>Speed test</translation>
        </message>
        <message>
            <source>SpeedTests</source>
            <translation>Speed</translation>
        </message>
        <message>
            <source>StreamExplain</source>
            <translation>Three videos are played one after the other, each in a higher resolution. Each one is graded by how fast it starts and how long it waits for data while playing.</translation>
        </message>
        <message>
            <source>Streaming</source>
            <translation>Streaming</translation>
        </message>
        <message>
            <source>StreamingTest</source>
            <translation>Streaming test</translation>
        </message>
        <message>
            <source>streamtest_analyzing_streams</source>
            <translation>Analysing the streams…</translation>
        </message>
        <message>
            <source>streamtest_analyzing_streams_manifest</source>
            <translation>Analysing the stream's manifest…</translation>
        </message>
        <message>
            <source>streamtest_fetching_streams</source>
            <translation>Fetching the streams…</translation>
        </message>
        <message>
            <source>streamtest_fetching_streams_manifest</source>
            <translation>Fetching the stream's manifest…</translation>
        </message>
        <message>
            <source>StreamTests</source>
            <translation>Streaming</translation>
        </message>
        <message>
            <source>TestCanceled</source>
            <translation>Test canceled.</translation>
        </message>
        <message>
            <source>TestSavedWithStatus</source>
            <translation>The test was saved with the status: %1.</translation>
        </message>
        <message>
            <source>testui_v2_test_disabled</source>
            <translation>This test is not available for now.</translation>
        </message>
        <message>
            <source>Timeout</source>
            <translation>Timed out</translation>
        </message>
        <message>
            <source>unexpected_error_occured</source>
            <translation>An unexpected error occurred (%1).</translation>
        </message>
        <message>
            <source>UnitMio</source>
            <translation>MiB</translation>
        </message>
        <message>
            <source>update_downloading</source>
            <translation>Downloading the new version…</translation>
        </message>
        <message>
            <source>update_install_now</source>
            <translation>The new version is ready. Install it now?</translation>
        </message>
        <message>
            <source>Waiting</source>
            <translation>Please wait…</translation>
        </message>
        <message>
            <source>WarningNoLocation</source>
            <translation>Location unknown</translation>
        </message>
        <message>
            <source>WhyTitle</source>
            <translation>Why sign in?</translation>
        </message>
        <message>
            <source>YourScore</source>
            <translation>Your score</translation>
        </message>
    </context>
    <context>
        <name>NoBorderWindow</name>
        <message>
            <source>MainWindow</source>
            <translation>Zelto</translation>
        </message>
    </context>
</TS>
