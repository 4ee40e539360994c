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
    </context>
    <context>
        <name>NoBorderWindow</name>
        <message>
            <source>MainWindow</source>
            <translation>Zelto</translation>
        </message>
    </context>
</TS>
