/*
 * Names the numbers that AOTEventManager takes as gameEventType. Each number selects one chain of
 * handlers, so two constants of equal value would share their listeners, and a new one must differ
 * from all of these. The groups follow topics, not numbers, so the whole list has to be searched
 * before a number is taken. Gaps such as 2, 21 to 27 and 43 have no name here, which does not
 * prove that the game leaves them unused.
 */
#pragma once

/// The ids of the event bus. The downloaded game knows these numbers: never change one.
namespace Framework::Utils::AOTEventType {

// Raised by the shell.
inline constexpr int SDK_TraceEvent_CheckHotUpdate = 18;
// The first element tells the stage. A handler must check it before it reads an error id, which
// comes only with "fail".
inline constexpr int SDK_TraceEvent_HotUpdating = 19;   ///< ["start"], ["success"] or ["fail", error id]
inline constexpr int SDK_TraceEvent_GameInitLoad = 20;  ///< ["start"]; the game raises the outcome
inline constexpr int XSceneManager_ChangeSingleScene = 500;
inline constexpr int Loading_Scene_Progress = 998;  ///< [scene address, progress]
// Progress is element 0 here but element 1 in Loading_Scene_Progress, so one handler cannot read
// both alike.
inline constexpr int Loading_Progress_Event = 999;  ///< [progress]

// Account
inline constexpr int SDK_Account_LoginSuccess = 0;
// Success and failure have separate ids, so whoever waits for an outcome needs a listener on both.
inline constexpr int SDK_Account_LoginFail = 1;
inline constexpr int SDK_Account_GetBindInfosSuccess = 3;
inline constexpr int SDK_Account_GetBindInfosFail = 4;
inline constexpr int SDK_Account_BindAccountSuccess = 5;
inline constexpr int SDK_Account_BindAccountFail = 6;
// The account ids jump from 6 to 40 here; 7 to 20 and 28 to 39 belong to other groups.
inline constexpr int SDK_BindOrLogin_Success = 40;
inline constexpr int SDK_BindOrLogin_Fail = 41;
inline constexpr int SDK_Account_Logout = 42;

// Customer support
inline constexpr int SDK_Helpshift_UnreadMessageCount = 7;

// SDK installation
inline constexpr int SDK_Install_Success = 8;
inline constexpr int SDK_Install_Fail = 9;

// Surveys
inline constexpr int SDK_Survey_SubmitSuccess = 10;
inline constexpr int SDK_Survey_SubmitFail = 11;

// Attribution links
inline constexpr int SDK_AdjustDeeplink_BuildShortLink_Success = 12;
inline constexpr int SDK_AdjustDeeplink_BuildShortLink_Fail = 13;
inline constexpr int SDK_AdjustDeeplink_ShareToMessenger_Success = 14;
inline constexpr int SDK_AdjustDeeplink_ShareToMessenger_Fail = 15;
inline constexpr int SDK_AdjustDeeplink_RequestPayload_Success = 16;
inline constexpr int SDK_AdjustDeeplink_RequestPayload_Fail = 17;

// Advertising
inline constexpr int SDK_Advertising_Inited_Success = 28;
inline constexpr int SDK_Advertising_Inited_Fail = 29;
inline constexpr int SDK_Advertising_Load_Success = 30;
inline constexpr int SDK_Advertising_Load_Fail = 31;
inline constexpr int SDK_Advertising_Show_Success = 32;
inline constexpr int SDK_Advertising_Show_Fail = 33;
inline constexpr int SDK_Advertising_Closed = 34;
inline constexpr int SDK_Advertising_Clicked = 35;
// Closing and reward are separate events, so the id of the one tells nothing about the other.
inline constexpr int SDK_Advertising_Rewarded = 36;
inline constexpr int SDK_Advertising_ShouldShowGDPR = 37;
inline constexpr int SDK_Advertising_ShowGDPR_Success = 38;
inline constexpr int SDK_Advertising_ShowGDPR_Fail = 39;

// Account removal
inline constexpr int SDK_Require_Account_Remove_Status_Success = 44;
inline constexpr int SDK_Require_Account_Remove_Status_Fail = 45;
inline constexpr int SDK_Revoke_Account_Removal_Success = 46;
inline constexpr int SDK_Revoke_Account_Removal_Fail = 47;
inline constexpr int SDK_Submit_Remove_Account_Success = 48;
inline constexpr int SDK_Submit_Remove_Account_Fail = 49;
// The numbers go from 49 to 52, as 50 and 51 belong to the social group below.
inline constexpr int SDK_Verify_User_Identity_Success = 52;
inline constexpr int SDK_Verify_User_Identity_Fail = 53;
inline constexpr int SDK_Click_User_Center_DeleteAction = 54;
inline constexpr int SDK_User_Account_DeleteProcessUI = 55;
inline constexpr int SDK_Close_UserCenter_DeleteAccountUsingGameUI = 56;

// Social
inline constexpr int SDK_Request_Valid_SocialList_Success = 50;
inline constexpr int SDK_Request_Valid_SocialList_Fail = 51;

}  // namespace Framework::Utils::AOTEventType
