#pragma once
// Two signed 32-bit integers iX, iY (screen sizes and pixel positions); also the array iElement.
// Plain value type: the default constructor leaves the components unset.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_IntVector_2
{
public:
	union
	{
		struct
		{
			s32 iX, iY;
		};
		s32 iElement[2];
	};

	Kelvo_IntVector_2() = default;
	constexpr Kelvo_IntVector_2(s32 iNewX, s32 iNewY) : iX(iNewX), iY(iNewY) {}
};
