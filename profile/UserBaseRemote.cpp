// The profile server: login, sync and the download of the server's copy. Stand-ins until the
// server work lands: nothing is sent, every chain ends at once.
#include "profile/UserBase.h"

void UserBase::Login(SocialMediaName, Action, Action) {}
Routine UserBase::CheckIfServiceLoginFinished(SocialMediaName, Action, Action) { co_return; }
Routine UserBase::RemoteLogin(ServiceUserProfile, SocialMediaName, Action) { co_return; }
void UserBase::SendSyncServer(ServerSyncType, std::optional<std::vector<SyncDataType>>, bool, Action) {}
void UserBase::GetRemoteProgress(Action) {}
Routine UserBase::SyncServer(ServerSyncType, std::optional<std::vector<SyncDataType>>, bool, Action) { co_return; }
void UserBase::OverrideProgress() {}
void UserBase::LogoutServer() { SaveLocalProfile(); }
void UserBase::GetRemoteUser() {}
void UserBase::SaveRemoteUser() {}
void GameDataSummary::FromRemoteUser(const RemoteUser&) {}
