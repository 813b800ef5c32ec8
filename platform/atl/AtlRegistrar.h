#pragma once

#include <windows.h>

// Registry scripts in the format of the ATL registrar, kept as resources of type "REGISTRY":
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {...} = s 'Name'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// A key is a bare word or a quoted name, with an optional default value (= s 'text',
// = d 'number'); "val Name = s 'text'" names a value of the enclosing key. NoRemove keeps a key
// at unregistration (its children are still walked), ForceRemove deletes the whole key before
// it is written and at unregistration, Delete removes it at registration. Other keys are
// removed at unregistration when nothing but what the script wrote is left in them.
// "%NAME%" is replaced from the replacement table; "%%" is a literal percent sign.

struct AtlRegReplacement {
    const wchar_t* name;
    const wchar_t* value;
};

// Where the script's HKCR stands: the machine's classes (HKLM\Software\Classes) or the user's
// (HKCU\Software\Classes).
enum AtlRegClassesRoot { kAtlRegPerMachine, kAtlRegPerUser };

// Runs the script of resource `id` (type "REGISTRY") of `module`: registers or unregisters.
// S_OK, or the failure of the first step that failed (DISP_E_EXCEPTION for a script that does
// not parse; nothing is written then).
HRESULT AtlUpdateRegistryFromResource(HINSTANCE module, UINT id, BOOL bRegister,
                                      const AtlRegReplacement* replacements, int count,
                                      AtlRegClassesRoot root);

// The same for a script in memory.
HRESULT AtlRunRegistryScript(const wchar_t* script, BOOL bRegister,
                             const AtlRegReplacement* replacements, int count,
                             AtlRegClassesRoot root);
