// Feeds the collision-mesh reader arbitrary stored meshes, then casts rays at what it accepted and
// hands out its polygons; the sanitizers catch any index or count it let past its arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_Texture_Management::Initialise();
	Kelvo_Material_System::Initialise();
	std::atexit([] { Kelvo_Material_System::Shutdown(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	Kelvo_BE_Cursor xCursor(pucData, uSize);
	Kelvo_CollisionMesh xMesh;
	if (!xMesh.ReadFromChunkStream(xCursor))
		return 0;
	const Kelvo_Matrix_3x3 xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
	for (const Kelvo_Vector_3& xDirection : {Kelvo_Vector_3(0, 1, 0), Kelvo_Vector_3(0.6f, 0, 0.8f)})
	{
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(Kelvo_Vector_3(0, -50, 0) - xDirection * 50.0f, xDirection, 999, 200.0f, false, 8);
		Kelvo_LOS_OutputData xOutput;
		xOutput.Reset(200.0f);
		xMesh.LOSTest(Kelvo_Vector_3(0, 0, 0), xIdentity, xInput, xOutput);
	}
	static Kelvo_Collision_Poly s_axPolys[64];
	Kelvo_Collision_Poly* pxCursor = s_axPolys;
	xMesh.FillPolyArray(64, &pxCursor, Kelvo_Vector_3(0, 0, 0), &xIdentity);
	return 0;
}
