// The request operations of NetHelper, one line each, expanded inside the class for the
// declarations and in NetRequests.cpp for the definitions (no include guard on purpose):
//   NET_REQUEST(name, Record, Class)          packs the caller's record with Class
//   NET_REQUEST_OWN_ID(name, Class)           packs {own user id}
//   NET_REQUEST_BUILT(name, Class, Record, (parameters), skip, (values))
//                                             packs Record{values} built from the arguments;
//                                             true without sending anything when skip holds

NET_REQUEST_OWN_ID(reqFriendSet, CSGetFriendSetReq)
NET_REQUEST_OWN_ID(reqFriendList, CSGetFriendListReq)
NET_REQUEST(reqFriendsState, __tagGetFriendStateReq, CSGetFriendStateReq)
NET_REQUEST_OWN_ID(reqOffMsg, CSOffMsgReq)
NET_REQUEST_OWN_ID(reqAuthOffMsg, CSAuthOffMsgReq)
NET_REQUEST_BUILT(reqChangeState, CSChangeStateReq, __tagChangeStateReq, (short state), false,
                  (getUid(), state))
NET_REQUEST(reqAddFriendSet, __tagAddFriendSetReq, CSAddFriendSetReq)
NET_REQUEST(reqDeleteFriendSet, __tagDeleteFriendSetReq, CSDeleteFriendSetReq)
NET_REQUEST(reqModflyFriendSet, __tagModflyFriendSetReq, CSModflyFriendSetReq)
NET_REQUEST(reqBaseFind, __tagFindReq, CSFindReq)
NET_REQUEST(reqSeniorFind, __tagFindSeniorReq, CSFindSeniorReq)
NET_REQUEST(reqAddOneFriend, __tagAddOneFriendReq, CSAddOneFriendReq)
NET_REQUEST(reqAddFriend, __tagAddFriend, CSAddFriendReq)
NET_REQUEST(reqAddFrinedAuth, __tagAddFriendAuthReq, CSAddFriendAuthReq)
NET_REQUEST(reqHandleAddFriendAuth, __tagAddFriendAuthResp, CSAddFriendAuthHandle)
NET_REQUEST_BUILT(reqMoveFriend, CSMoveFriendReq, __tagMoveFriendReq,
                  (int friendId, short fromSet, short toSet), fromSet == toSet,
                  (getUid(), friendId, fromSet, toSet))
NET_REQUEST(reqDeleteFriend, __tagDeleteFriendReq, CSDeleteFriendReq)
NET_REQUEST(reqSetAuth, __tagSetAuthReq, CSSetAuthReq)
NET_REQUEST_OWN_ID(reqGetAuth, CSGetAuthReq)
NET_REQUEST_OWN_ID(reqGetLoginHistory, CSGetLoginHistoryReq)
NET_REQUEST_BUILT(reqLookInfo, CSLookInfoReq, __tagUidReq, (int userId), false, (userId))
NET_REQUEST(reqModifyInfo, __tagModfilyInfoReq, CSModfilyInfoReq)
NET_REQUEST(reqGetMobile, __tagGetMobileReq, CSGetMobileReq)
NET_REQUEST(reqModUserImage, __tagModHeadImageReq, CSModUserImageReq)
NET_REQUEST(reqModifySign, __tagModSignReq, CSModifySignReq)
NET_REQUEST_OWN_ID(reqLookSign, CSLookSignReq)
NET_REQUEST(reqModFriendRemark, __tagModFriendRemarkReq, CSModFriendRemarkReq)
