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
            <source>Avg</source>
            <translation>Avg</translation>
        </message>
        <message>
            <source>BAnalyse</source>
            <translation>Analyse</translation>
        </message>
        <message>
            <source>BCoosTooltipModify</source>
            <translation>Change my location</translation>
        </message>
        <message>
            <source>BrowsePerfTitle</source>
            <translation>Performance of each web page</translation>
        </message>
        <message>
            <source>BrowseTitle</source>
            <translation>Browsing</translation>
        </message>
        <message>
            <source>CoosTooltipContentGeoip</source>
            <translation>Your location is estimated automatically from your IP address. It is attached to your measurements to place them on the map.</translation>
        </message>
        <message>
            <source>CoosTooltipContentGPS</source>
            <translation>Your location comes from your device&apos;s positioning. It is attached to your measurements.</translation>
        </message>
        <message>
            <source>CoosTooltipContentUser</source>
            <translation>You placed your location on the map yourself. It is attached to your measurements instead of the one estimated from your IP address.</translation>
        </message>
        <message>
            <source>CoosTooltipTitle</source>
            <translation>Location of your measurements</translation>
        </message>
        <message>
            <source>GeoModeTitle</source>
            <translation>Location mode</translation>
        </message>
        <message>
            <source>ManualDescription</source>
            <translation>Double-click on the map or drag the marker to place your location.</translation>
        </message>
        <message>
            <source>StreamPerfTitle</source>
            <translation>Performance of each resolution</translation>
        </message>
        <message>
            <source>StreamTitle</source>
            <translation>Streaming</translation>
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
            <source>CardTest_%1</source>
            <translation>%1 test</translation>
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
            <source>ContactTitle</source>
            <translation>How can we help you?</translation>
        </message>
        <message>
            <source>ContactSubTitle</source>
            <translation>Write to our support team</translation>
        </message>
        <message>
            <source>ContactCheckValid</source>
            <translation>Check that your e-mail address is right: our answer goes there.</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>BSend</source>
            <translation>Send</translation>
        </message>
        <message>
            <source>TitleContract</source>
            <translation>Licence agreement</translation>
        </message>
        <message>
            <source>Continue</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>CreateMineTitle</source>
            <translation>Create your account</translation>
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
            <source>ExplainRating</source>
            <translation>Rated on a scale of 0 to 100 %</translation>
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
            <source>Jit</source>
            <translation>Jitter</translation>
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
            <source>OptimizeInfoFull</source>
            <translation>The full test runs three tests one after the other: the speed test (how fast data comes down to this computer and goes up from it, and how long a short message takes to make the round trip), the browsing test (how fast web pages open) and the streaming test (how well videos play). Press start: it takes about a minute.</translation>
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
            <source>FilterTitle</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>ServerTypeOs</source>
            <translation>Operator</translation>
        </message>
        <message>
            <source>ServerTypePs</source>
            <translation>Partner</translation>
        </message>
        <message>
            <source>ServerTypeCs</source>
            <translation>Community</translation>
        </message>
        <message>
            <source>ServerTypeIos</source>
            <translation>Operator, on-net</translation>
        </message>
        <message>
            <source>ServerTypeIps</source>
            <translation>Partner, on-net</translation>
        </message>
        <message>
            <source>pleaseWait</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>SelectServerPoolContent</source>
            <translation>Pick the server your speed test measures against, in the list or on the globe. Hover a server to find it on the globe; hover a pin to see the servers it holds.</translation>
        </message>
        <message>
            <source>WannaHostServer</source>
            <translation>Would you like to host a measurement server?</translation>
        </message>
        <message>
            <source>ButtonHostServer</source>
            <translation>Host a server</translation>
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
            <source>LoginTestHere_%1</source>
            <translation>%1 test on this computer</translation>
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
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>StreamingTest</source>
            <translation>Streaming test</translation>
        </message>
        <message>
            <source>storage_database_unusable</source>
            <translation>The program cannot open its database %1: the file may be damaged.</translation>
        </message>
        <message>
            <source>storage_folder_missing</source>
            <translation>The program cannot create its data folder %1.</translation>
        </message>
        <message>
            <source>storage_not_a_folder</source>
            <translation>The program keeps its data in %1, but a file is there instead of a folder.</translation>
        </message>
        <message>
            <source>storage_read_only</source>
            <translation>The program cannot write in its data folder %1.</translation>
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
            <source>Validate</source>
            <translation>Validate</translation>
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
        <message>
            <source>ArchTitle</source>
            <translation>Architecture</translation>
        </message>
        <message>
            <source>AsnTitle</source>
            <translation>AS number</translation>
        </message>
        <message>
            <source>GatewayTitle</source>
            <translation>Gateway</translation>
        </message>
        <message>
            <source>InterfaceTitle</source>
            <translation>Interface</translation>
        </message>
        <message>
            <source>IpLocalTitle</source>
            <translation>Local address</translation>
        </message>
        <message>
            <source>IspTitle</source>
            <translation>Provider</translation>
        </message>
        <message>
            <source>IsAESTitle</source>
            <translation>AES support</translation>
        </message>
        <message>
            <source>KernelTitle</source>
            <translation>Kernel</translation>
        </message>
        <message>
            <source>NetworkTitle</source>
            <translation>My network</translation>
        </message>
        <message>
            <source>NotAvailable</source>
            <translation>Not available</translation>
        </message>
        <message>
            <source>OsTitle</source>
            <translation>System</translation>
        </message>
        <message>
            <source>ProcessorTitle</source>
            <translation>Processor</translation>
        </message>
        <message>
            <source>PublicAddressTitle</source>
            <translation>Public address</translation>
        </message>
        <message>
            <source>PublicReverseTitle</source>
            <translation>Reverse name</translation>
        </message>
        <message>
            <source>RamTitle</source>
            <translation>Memory</translation>
        </message>
        <message>
            <source>SystemTitle</source>
            <translation>My computer</translation>
        </message>
        <message>
            <source>TrademarkTitle</source>
            <translation>Model</translation>
        </message>
        <message>
            <source>TypeTitle</source>
            <translation>Connection</translation>
        </message>
        <message>
            <source>CompareNotEnoughData</source>
            <translation>Not enough data to compare yet</translation>
        </message>
        <message>
            <source>DateFormat</source>
            <translation>MM/dd/yyyy</translation>
        </message>
        <message>
            <source>DescLocal</source>
            <translation>In your area</translation>
        </message>
        <message>
            <source>DescNational</source>
            <translation>In your country</translation>
        </message>
        <message>
            <source>ExplainBrowseResultsPercentRange</source>
            <translation>From %1 to %2</translation>
        </message>
        <message>
            <source>ExplainBrowseResultsRangeAverage</source>
            <translation>pages load correctly</translation>
        </message>
        <message>
            <source>ExplainBrowseResultsRangeGreat</source>
            <translation>pages load quickly</translation>
        </message>
        <message>
            <source>ExplainBrowseResultsRangePoor</source>
            <translation>pages load slowly</translation>
        </message>
        <message>
            <source>ExplainStreamResultsPercentRange</source>
            <translation>From %1 to %2</translation>
        </message>
        <message>
            <source>ExplainStreamResultsRangeAverage</source>
            <translation>videos play correctly</translation>
        </message>
        <message>
            <source>ExplainStreamResultsRangeGreat</source>
            <translation>videos play smoothly</translation>
        </message>
        <message>
            <source>ExplainStreamResultsRangePoor</source>
            <translation>videos stall or start slowly</translation>
        </message>
        <message>
            <source>Record</source>
            <translation>Record</translation>
        </message>
        <message>
            <source>YourTest</source>
            <translation>Your test</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Address</translation>
        </message>
        <message>
            <source>Browse</source>
            <translation>Browse</translation>
        </message>
        <message>
            <source>BrowseTestLabelBrowsedUrls</source>
            <translation>Pages</translation>
        </message>
        <message>
            <source>BRemove</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Coos</source>
            <translation>Coordinates</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Ethernet</source>
            <translation>Ethernet</translation>
        </message>
        <message>
            <source>HistoriesDeleteConfirm</source>
            <translation>Delete these results from your history?</translation>
        </message>
        <message>
            <source>HistoryDeleteConfirm</source>
            <translation>Delete this result from your history?</translation>
        </message>
        <message>
            <source>Isp</source>
            <translation>Provider</translation>
        </message>
        <message>
            <source>LoadingTimeAbb</source>
            <translation>Buffering</translation>
        </message>
        <message>
            <source>Min</source>
            <translation>Min</translation>
        </message>
        <message>
            <source>Mobile</source>
            <translation>Mobile</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Peak</source>
            <translation>Peak</translation>
        </message>
        <message>
            <source>PreLoadingTimeAbb</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Server:</translation>
        </message>
        <message>
            <source>skip_button</source>
            <translation>Skip</translation>
        </message>
        <message>
            <source>Stream</source>
            <translation>Stream</translation>
        </message>
        <message>
            <source>StreamTestLabelQuality</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>Techno</source>
            <translation>Technology:</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unknown</translation>
        </message>
        <message>
            <source>Wifi</source>
            <translation>Wi-Fi</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>BConnectMe</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>Login or e-mail address</translation>
        </message>
        <message>
            <source>PassWord</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>WhyRegisteringHtml</source>
            <translation>&lt;ul&gt;&lt;li&gt;Find your results on every device&lt;/li&gt;&lt;li&gt;Compare your connection over time&lt;/li&gt;&lt;li&gt;Keep your history when you change computer&lt;/li&gt;&lt;li&gt;Hear about new tests first&lt;/li&gt;&lt;/ul&gt;</translation>
        </message>
        <message>
            <source>DontHaveAny</source>
            <translation>No account yet?</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>E-mail address</translation>
        </message>
        <message>
            <source>Confirm</source>
            <translation>Confirm the password</translation>
        </message>
        <message>
            <source>TimeZone</source>
            <translation>Time zone</translation>
        </message>
        <message>
            <source>StayInformed</source>
            <translation>Keep me informed</translation>
        </message>
        <message>
            <source>WebServiceRegisterError</source>
            <translation>Your account could not be created. Please try again later.</translation>
        </message>
        <message>
            <source>WebServiceRegisterClosed</source>
            <translation>Account creation is closed for now.</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorUsername</source>
            <translation>1 to 15 letters, digits or underscores</translation>
        </message>
        <message>
            <source>WebServiceRegisterUsernameAlreadyExist</source>
            <translation>This user name is taken</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorEmail</source>
            <translation>This e-mail address is not valid</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorEmailAlreadyExist</source>
            <translation>This e-mail address already has an account</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorPassword</source>
            <translation>At least 8 characters and 3 of: a-z, A-Z, 0-9, signs</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorPasswordWeak</source>
            <translation>This password is too weak</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorPasswordVerify</source>
            <translation>The two passwords differ</translation>
        </message>
        <message>
            <source>WebServiceRegisterErrorTimezone</source>
            <translation>This time zone is not known</translation>
        </message>
        <message>
            <source>SynchronizeYour</source>
            <translation>Synchronise my history</translation>
        </message>
        <message>
            <source>SettingsYour</source>
            <translation>My settings</translation>
        </message>
        <message>
            <source>TipContent</source>
            <translation>Sign in on each of your computers to see all your tests in one history.</translation>
        </message>
        <message>
            <source>TipTitle</source>
            <translation>Tip</translation>
        </message>
        <message>
            <source>StatsDevice</source>
            <translation>On this computer</translation>
        </message>
        <message>
            <source>GlobalTests</source>
            <translation>Tests</translation>
        </message>
        <message>
            <source>Automatic</source>
            <translation>Automatic</translation>
        </message>
        <message>
            <source>LangChoiceAvailable</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>UnityChoice</source>
            <translation>Display unit</translation>
        </message>
        <message>
            <source>StartChoice</source>
            <translation>Default test</translation>
        </message>
        <message>
            <source>MbpsDesc</source>
            <translation>Mbit/s (megabits per second)</translation>
        </message>
        <message>
            <source>kbpsDesc</source>
            <translation>kbit/s (kilobits per second)</translation>
        </message>
        <message>
            <source>kiopsDesc</source>
            <translation>Kibit/s (kibibits per second)</translation>
        </message>
        <message>
            <source>MiopsDesc</source>
            <translation>Mibit/s (mebibits per second)</translation>
        </message>
        <message>
            <source>Protocol</source>
            <translation>Protocol</translation>
        </message>
    </context>
    <context>
        <name>CellHistory</name>
        <message>
            <source>...</source>
            <translation>...</translation>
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
