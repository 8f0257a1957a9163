// Names of the room's tools, tool menus and hot keys, as the toolbars, menus
// and hot-key handling compare them. Exported; initialised when the library
// loads, so they may not be read by another file's static initialiser.
#pragma once

#include <QString>

namespace RoomService {

// These are declarations only: each constant needs exactly one definition in a source file, and
// one without it compiles but fails to link where it is used. The extern is needed too, as a const
// at namespace scope is otherwise private to each including file and would be a separate, empty
// string there.
extern const QString kToolMenuTypeMore;
extern const QString kToolMenuTypeTableView;
extern const QString kToolMenuTypeDeviceConsole;
extern const QString kToolMenuTypeToolbox;
// A QString cannot be a case label, so choosing by tool name takes a chain of comparisons or a
// lookup table. Comparison with == is exact and case-sensitive.
extern const QString kToolNameRoomMoreSettings;
extern const QString kToolNameRoomMoreToolbox;
extern const QString kToolNameToolboxTimer;
extern const QString kToolNameToolboxAnswerBoard;
extern const QString kPluginSupportShow;
extern const QString kPluginToolName;
extern const QString kToolNameAudioOnly;
extern const QString kToolNameRecord;
extern const QString kToolNameInvite;
extern const QString kToolNameMoreInvite;
extern const QString kToolNameShrinkInvite;
extern const QString kToolNameMember;
extern const QString kToolNameLiveRoomMore;
extern const QString kToolNameConferenceRoomMore;
extern const QString kToolNameRoomShare;
extern const QString kToolNameRoomShareCoursewaresDisk;
extern const QString kToolNameRoomShareCanvas;
extern const QString kToolNameRoomShareScreenShare;
extern const QString kToolNameRoomShareScreenShareArea;
extern const QString kToolNameRoomShareScreenShareFullscreen;
extern const QString kToolNameRoomShareWindowShare;
extern const QString kToolNameRoomShareMediaShare;
extern const QString kToolNameRoomSharings;
extern const QString kToolNameRoomSharingsSeparator;
// Camera, microphone and speaker have two constants each, one with Arrow at the end. Code that
// should treat both of a pair alike has to test both.
extern const QString kToolNameCameraDevice;
extern const QString kToolNameCameraDeviceArrow;
extern const QString kToolNameMicrophoneDevice;
extern const QString kToolNameMicrophoneDeviceArrow;
extern const QString kToolNameSpeakerDevice;
extern const QString kToolNameSpeakerDeviceArrow;
extern const QString kToolNameAdminRequestJoinLive;
extern const QString kToolNameRequestJoinLive;
// This name and the next differ only in their last word, and all constants here share one type, so
// the compiler cannot notice when one is used for the other.
extern const QString kToolNameCancelJoinLiveRequest;
extern const QString kToolNameCancelJoinLive;
extern const QString kToolNameHandUp;
extern const QString kToolNameHandDown;
extern const QString kToolNameHandUpLocked;
extern const QString kToolNameLeaveStage;
extern const QString kToolNameBackToPureVideo;
extern const QString kToolNameContinueToSharing;
extern const QString kToolNameWindowsSwitch;
extern const QString kToolNameQuestionnaire;
extern const QString kToolNameStartLive;
extern const QString kToolNameResumeLive;
extern const QString kToolNamePauseLive;
extern const QString kToolNameChatView;
extern const QString kToolNameChatEditor;
extern const QString kToolNameChatWindow;
extern const QString kToolNameScreenShare;
extern const QString kToolNameStopConference;
extern const QString kToolNameLeaveConference;
// The hot keys are text, not Qt::Key values or a QKeySequence: a key event has to be turned into
// the same text before it can match. Being plain QStrings, they are also accepted by the compiler
// wherever a tool name is expected.
extern const QString kHotKeyUp;
extern const QString kHotKeyDown;
extern const QString kHotKeyLeft;
extern const QString kHotKeyRight;
extern const QString kHotKeyHome;
extern const QString kHotKeyEnd;
extern const QString kHotKeyPageUp;
extern const QString kHotKeyPageDown;
extern const QString kHotKeyTab;
extern const QString kHotKeyReturn;
extern const QString kHotKeyCtrlA;
extern const QString kHotKeyCtrlP;
extern const QString kHotKeyCtrlT;
extern const QString kHotKeyCtrlU;
extern const QString kHotKeyCtrlI;
extern const QString kHotKeyCtrlE;
extern const QString kHotKeyCtrlZ;
extern const QString kHotKeyCtrlM;
extern const QString kHotKeyQ;
extern const QString kHotKeyF;
extern const QString kHotKeyB;
extern const QString kHotKeyM;
extern const QString kHotKeyP;
extern const QString kHotKeyCtrl1;
extern const QString kHotKeyCtrl2;
extern const QString kHotKeyCtrlComma;
extern const QString kHotKeyCtrlPeriod;
extern const QString kHotKeyCtrlSlash;
// Plus has two constants, this one and the next, while minus and zero have one each. A handler
// meant to react to both must test both.
extern const QString kHotKeyCtrlPlus;
extern const QString kHotKeyCtrlPlus2;
extern const QString kHotKeyCtrlMinus;
extern const QString kHotKeyCtrlZero;
extern const QString kHotKeyEsc;
extern const QString kHotKeySpace;

}  // namespace RoomService
