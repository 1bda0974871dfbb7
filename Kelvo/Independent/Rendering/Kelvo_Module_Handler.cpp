// The module handler's storage and its life through a level.
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"

// A tree callback receives only an index, so the box, the handler and the caller's function reach
// it through these statics.
Kelvo_Bounding_Box Kelvo_Module_Handler::s_xModuleTestBB;
Kelvo_Module_Handler* Kelvo_Module_Handler::s_pxCallbackHandler = nullptr;
Kelvo_Module_Handler::ModuleCallback Kelvo_Module_Handler::s_pModuleTestCallbackFunction = nullptr;
unsigned short Kelvo_Module_Handler::s_ausModuleList[kuFixedListLength];
unsigned short Kelvo_Module_Handler::s_usNumModulesInList = 0;
unsigned short Kelvo_Module_Handler::s_ausVariableLengthModuleList[kuMaxVariableListLength];
unsigned short Kelvo_Module_Handler::s_usNumModulesInVariableList = 0;
unsigned short Kelvo_Module_Handler::s_usMaxNumModulesInVariableList = 0;
int Kelvo_Module_Handler::s_iLastModuleIndex = -1;
int Kelvo_Module_Handler::s_iVisibleModule = -1;
bool Kelvo_Module_Handler::s_bInNonExteriorModule = false;
Kelvo_Module_Handler::RenderFunction Kelvo_Module_Handler::s_pfnRenderFunction = nullptr;
// Kelvo_Module_System::Update sets this flag and clears the interior one before each camera's
// search.
bool Kelvo_Module_Handler::s_bFirstModuleFound = false;
bool Kelvo_Module_Handler::s_bInNonExteriorModuleForUpdate = false;

Kelvo_Module_Handler::~Kelvo_Module_Handler() { FreeLevelData(); }

void Kelvo_Module_Handler::AllocateModuleStorage(const Kelvo_Environment& rxEnv)
{
	// A second call, such as PreLoad's, keeps the existing storage and so the positions and meshes
	// already put in it.
	if (ModuleStorageAllocated)
		return;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	// A negative count becomes 0, since u32(NumberOfModules) would otherwise turn it into a huge
	// bound.
	NumberOfModules = rxEnv.NumberOfModules > 0 ? rxEnv.NumberOfModules : 0;
	ModuleStorage = NumberOfModules ? new Kelvo_Module[NumberOfModules] : nullptr;
	// Set even for zero modules, so a true flag does not mean that ModuleStorage is non-null.
	ModuleStorageAllocated = true;
	Kelvo_ResourceAllocator::PopResource();
}

void Kelvo_Module_Handler::PreLoad()
{
	if (m_bInitialised)
		return;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	// Set even when there is no environment, so a later PreLoad does nothing until Reset clears
	// the flag.
	m_bInitialised = true;
	ModuleLinkingLoaded = false;
	m_pxEnv = Kelvo_Environment_System::s_pxCurrentEnvironment;
	// Without an environment there is nothing to allocate for: the level has no modules, no lists,
	// and nothing is drawn.
	if (m_pxEnv)
	{
		AllocateModuleStorage(*m_pxEnv);
		delete[] RenderList;
		delete[] LinkedInList;
		// One byte per module, holding one bit per camera; the trailing () zeroes them, so no
		// module starts out marked for any camera.
		RenderList = NumberOfModules ? new u8[NumberOfModules]() : nullptr;
		LinkedInList = NumberOfModules ? new u8[NumberOfModules]() : nullptr;
		for (s32 i = 0; i < NumberOfModules; ++i)
		{
			ModuleStorage[i].ReplaceLinks(0);
			// Reads Position and the mesh's box, so both must be in the storage by now for the
			// centre to be right.
			ModuleStorage[i].ComputeCentre();
		}
	}
	s_usNumModulesInList = 0;
	Platform_Initialise();
	Kelvo_ResourceAllocator::PopResource();
}

void Kelvo_Module_Handler::FreeLevelData()
{
	// The pointers are nulled so that the destructor can run after Reset without deleting anything
	// twice. The count and the flags are left alone, so Reset clears them itself.
	delete[] RenderList;
	RenderList = nullptr;
	delete[] LinkedInList;
	LinkedInList = nullptr;
	ReplaceModuleTree(nullptr, nullptr, 0);
	delete[] ModuleStorage;
	ModuleStorage = nullptr;
}

void Kelvo_Module_Handler::Reset()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	m_pxEnv = nullptr;
	delete[] RenderList;
	RenderList = nullptr;
	delete[] LinkedInList;
	LinkedInList = nullptr;
	ReplaceModuleTree(nullptr, nullptr, 0);
	// Called while ModuleStorage and NumberOfModules still describe the level; the lists and the
	// tree are already gone.
	Platform_Shutdown();
	FreeLevelData();
	NumberOfModules = 0;
	ModuleStorageAllocated = false;
	ModuleLinkingLoaded = false;
	m_bInitialised = false;
	Kelvo_ResourceAllocator::PopResource();
}

Kelvo_LBAABB_Tree* Kelvo_Module_Handler::CreateLBAABBModuleTree()
{
	delete m_pxLBAABBModuleTree;
	m_pxLBAABBModuleTree = new Kelvo_LBAABB_Tree;
	m_pxLBAABBModuleTree->MakeEmpty();
	return m_pxLBAABBModuleTree;
}

u32* Kelvo_Module_Handler::CreateModuleTreeLBAABBConversionArray(u32 uCount)
{
	delete[] m_puModuleTreeLBAABBConversionArray;
	// The entries start at 0, which is itself a module index, so the caller must fill them all
	// before the tree is tested.
	m_puModuleTreeLBAABBConversionArray = uCount ? new u32[uCount]() : nullptr;
	m_uConversionArraySize = uCount;
	return m_puModuleTreeLBAABBConversionArray;
}

void Kelvo_Module_Handler::ReplaceModuleTree(Kelvo_LBAABB_Tree* pxTree, u32* puConversion, u32 uConversionCount)
{
	// Both old objects are deleted before the new pointers are stored, so neither argument may be
	// one the handler already holds.
	delete m_pxLBAABBModuleTree;
	m_pxLBAABBModuleTree = pxTree;
	delete[] m_puModuleTreeLBAABBConversionArray;
	m_puModuleTreeLBAABBConversionArray = puConversion;
	m_uConversionArraySize = uConversionCount;
}

s64 Kelvo_Module_Handler::FindBadConversionEntry() const
{
	if (!ModuleStorageAllocated)
		return -1;
	// With 10 modules, the entries 3, 9, 10 give 2, the place of the first entry that is out of
	// range. The s64 result can hold any u32 place as well as -1.
	for (u32 i = 0; i < m_uConversionArraySize; ++i)
		if (m_puModuleTreeLBAABBConversionArray[i] >= u32(NumberOfModules))
			return i;
	return -1;
}

bool Kelvo_Module_Handler::IsExteriorModule(unsigned int uModule) const
{
	const Kelvo_Environment_Module* pxModule = GetEnvModule(uModule);
	// A module without an environment record also gives false, so false alone does not prove an
	// interior module.
	return pxModule && pxModule->IsExterior();
}

const Kelvo_Environment_Module* Kelvo_Module_Handler::GetEnvModule(unsigned int uModule) const
{
	if (!m_pxEnv || uModule >= u32(m_pxEnv->NumberOfModules) || !m_pxEnv->Modules)
		return nullptr;
	return &m_pxEnv->Modules[uModule];
}
