#pragma once
// The modules of the current environment and their visibility. Per camera and drawn frame, Update
// finds the modules that hold the camera (interior ones winning over exterior ones), marks them and
// their linked modules in the camera's bit of RenderList and LinkedInList, and the view test then
// drops the linked modules whose bounding sphere lies outside the camera's view. The handler also
// answers which module holds a point or touches a box, through the loose-bound tree over the module
// boxes, and fills the culling lists (arrays of 16-bit module indexes ended by 0xFFFF, 0xFFFF first
// when the box touched more modules than fit) that shapes, effects and models test against.
//
// The level's chunks build it: EMOD the storage (positions, collision meshes), LBAB the tree and its
// conversion array (tree index to module index), MLIN the lists (PreLoad) and the links. Without the
// lists (no MLIN, or an MLIN read while no environment existed) nothing is visible or drawn.
//
// The tree tests keep their state in statics, so a test must not start inside another's callback.
// Main thread, but for the chunk readers on the loading thread.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module.h"

class Kelvo_Environment;
class Kelvo_Environment_Module;
class Kelvo_LBAABB_Tree;

class Kelvo_Module_Handler
{
public:
	typedef void (*ModuleCallback)(unsigned int uModule);
	typedef void (*RenderFunction)(Kelvo_Module_Handler* pxHandler);

	static constexpr u16 kusEndOfList = 0xFFFF;
	static constexpr u32 kuFixedListLength = 4;
	static constexpr u32 kuMaxVariableListLength = 16;

	Kelvo_Module* ModuleStorage = nullptr;
	Kelvo_LBAABB_Tree* m_pxLBAABBModuleTree = nullptr;
	u32* m_puModuleTreeLBAABBConversionArray = nullptr;
	u32 m_uConversionArraySize = 0; // entries of the conversion array, which the tree's leaves index
	s32 NumberOfModules = 0;
	u8* RenderList = nullptr;
	u8* LinkedInList = nullptr;
	bool ModuleStorageAllocated = false;
	bool ModuleLinkingLoaded = false;
	bool m_bInitialised = false;
	bool m_bUseModLinks = true;
	bool m_bUseFrustumCulling = true;
	bool m_bUseCameraPositionOverride = false;
	Kelvo_Vector_3 m_xCameraPositionOverride = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Environment* m_pxEnv = nullptr;

	Kelvo_Module_Handler() = default;
	~Kelvo_Module_Handler();
	Kelvo_Module_Handler(const Kelvo_Module_Handler&) = delete;
	Kelvo_Module_Handler& operator=(const Kelvo_Module_Handler&) = delete;

	// Storage for the environment's modules, unless it exists.
	void AllocateModuleStorage(const Kelvo_Environment& rxEnv);
	// Once a level: the current environment, the storage, the two lists, no links, the centres.
	// Without a current environment it allocates nothing.
	void PreLoad();
	// Releases the level's module data; the switches and the override stay.
	void Reset();
	// Replaces the tree with a new empty one (no nodes, an empty root box) and returns it.
	Kelvo_LBAABB_Tree* CreateLBAABBModuleTree();
	// Frees the old conversion array and allocates uCount entries (none for 0).
	u32* CreateModuleTreeLBAABBConversionArray(u32 uCount);
	// Takes a tree and its conversion array (their ownership) in place of the handler's.
	void ReplaceModuleTree(Kelvo_LBAABB_Tree* pxTree, u32* puConversion, u32 uConversionCount);
	// The first conversion entry that names no module of the storage, or -1 (also while there is none).
	s64 FindBadConversionEntry() const;

	// Visibility for the current camera: a null position means the camera's, a module index the
	// module that holds it.
	void Update(const Kelvo_Vector_3* pxPosition, const int* piModule);
	void AddLinksFromModule(unsigned int uModule);
	void CullRenderListForCurCam();

	// Calls pfnCallback with every module whose world box touches the box (bounds inclusive).
	void TestModuleTree(const Kelvo_Bounding_Box& rxBox, ModuleCallback pfnCallback);
	void CullingListModuleCallback(unsigned int uModule);
	void FillModuleList(unsigned short* pusOut);
	void SetLengthOfVariableLengthCullingList(unsigned short usLength);
	void VariableLengthCullingListCallback(unsigned int uModule);
	// False when the list overflowed.
	bool FillVariableLengthModuleList(unsigned short* pusOut);
	// Whether the box touches a module drawn for the current camera; the cached module, an interior
	// one drawn for the camera, is tried before any tree walk.
	bool DoesBBIntersectVisibleModule(const Kelvo_Bounding_Box& rxBox, int* piLastKnownModule);
	// The module that holds the point (interior ones first), or -1.
	int GetModuleIndexFromPosition(const Kelvo_Vector_3& rxPosition, int iLastKnownModule, bool bCheckScenery);
	Kelvo_Module* GetModuleData(int iModule) { return &ModuleStorage[iModule]; }
	bool IsExteriorModule(unsigned int uModule) const;
	// The environment's record of a module in storage (null without an environment).
	const Kelvo_Environment_Module* GetEnvModule(unsigned int uModule) const;
	// Both lists exist and there are modules.
	bool HasLists() const { return NumberOfModules > 0 && RenderList && LinkedInList; }

	static void ModuleTestInternalCallback(unsigned int uLeaf);
	static void BuildRenderListInternalCallback(unsigned int uModule);
	static void CullingTestModuleInternalCallback(unsigned int uModule);
	static void ModuleIndexFromPositionInternalCallback(unsigned int uModule);
	static void ModuleIndexIncludingSceneryFromPositionInternalCallback(unsigned int uModule);

	void Platform_BeginRender();
	void Platform_Render();
	void Platform_EndRender();
	void Platform_Initialise();
	void Platform_Shutdown();

	static Kelvo_Bounding_Box s_xModuleTestBB;
	static Kelvo_Module_Handler* s_pxCallbackHandler;
	static ModuleCallback s_pModuleTestCallbackFunction;
	static unsigned short s_ausModuleList[kuFixedListLength];
	static unsigned short s_usNumModulesInList;
	static unsigned short s_ausVariableLengthModuleList[kuMaxVariableListLength];
	static unsigned short s_usNumModulesInVariableList;
	static unsigned short s_usMaxNumModulesInVariableList;
	static int s_iLastModuleIndex;
	static int s_iVisibleModule;
	static bool s_bInNonExteriorModule;
	static RenderFunction s_pfnRenderFunction;
	// The visibility update's two flags (the first module found, a camera in an interior module).
	static bool s_bFirstModuleFound;
	static bool s_bInNonExteriorModuleForUpdate;

private:
	void FreeLevelData();
	void ClearCameraBit(u8 ucBit);
	bool IsModuleVisible(const Kelvo_Module& rxModule) const;
	// Adds a module to a culling list of capacity uCapacity by the list rule.
	void AddToCullingList(unsigned short* pusList, unsigned short& rusCount, u32 uCapacity, unsigned int uModule);
};
