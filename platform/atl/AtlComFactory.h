#pragma once

#include <windows.h>

#include <unknwn.h>

// The class factory of one COM class of a DLL server: CreateInstance calls the class's creator
// (which handles aggregation), LockServer and the factory's own life hold the module.
typedef HRESULT (*AtlCreatorFn)(IUnknown* outer, REFIID iid, void** out);
typedef LONG (*AtlModuleLockFn)();

// A new factory in *out for `iid` (IUnknown or IClassFactory).
HRESULT AtlCreateClassFactory(AtlCreatorFn creator, AtlModuleLockFn lock, AtlModuleLockFn unlock,
                              REFIID iid, void** out);
