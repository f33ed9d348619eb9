#pragma once
// Program constants of Sumelia.
