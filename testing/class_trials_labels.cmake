# Labels the trials of a class (`ctest -L class-trials`) beside their own
# label. Read by CTest in each test folder that lists it, after the
# discovered tests are defined (discovery keeps only the first label of a
# list); a test of another folder is not defined there and is passed over.
set_tests_properties(
  "ClassControlsEndToEnd.TheTeacherRemovesAStudentWhoIsToldAndCannotComeBack"
  "TwoClientsEndToEnd.TheGridsFollowAThirdMemberInAndOut"
  "TwoClientsEndToEnd.AReconnectInWhichNothingChangedTellsNothing"
  "Languages/ScreenShareEndToEnd.TheHostsScreenPaintsInTheStudentsSharingAreaUntilTheHostStops/zh_CN  # GetParam() = zh_CN"
  "Languages/ScreenShareEndToEnd.TheHostsScreenPaintsInTheStudentsSharingAreaUntilTheHostStops/en  # GetParam() = en"
  "MainWindowMgrTest.ALostRoomEnteredAgainKeepsTheWindowWhereAndAsTheUserLeftIt"
  PROPERTIES LABELS "gui;class-trials")
