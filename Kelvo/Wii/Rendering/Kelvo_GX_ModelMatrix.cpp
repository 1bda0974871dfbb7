// The model matrices of placed models: shapes and the bones of rigid hierarchies.
#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

void Kelvo_GX::LoadModelMatrix(const Kelvo_Matrix_3x3& xOri, const Kelvo_Vector_3& xPos)
{
	const Mtx xModel = {{xOri.e11, xOri.e12, xOri.e13, xPos.x},
						{xOri.e21, xOri.e22, xOri.e23, xPos.y},
						{xOri.e31, xOri.e32, xOri.e33, xPos.z}};
	Mtx xModelView, xNormal;
	MTXConcat(s_xViewMatrix, xModel, xModelView);
	GXLoadPosMtxImm(xModelView, GX_PNMTX0);
	MTXInverse(xModelView, xNormal);
	MTXTranspose(xNormal, xNormal);
	GXLoadNrmMtxImm(xNormal, GX_PNMTX0);
}
