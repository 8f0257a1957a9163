# Labels the end-to-end trials of a class (`ctest -L class-trials`) beside
# their own label. Read by CTest after the discovered tests are defined:
# discovery itself keeps only the first label of a list.
set_tests_properties(
  "ClassControlsEndToEnd.TheTeacherRemovesAStudentWhoIsToldAndCannotComeBack"
  "TwoClientsEndToEnd.TheGridsFollowAThirdMemberInAndOut"
  PROPERTIES LABELS "gui;class-trials")
