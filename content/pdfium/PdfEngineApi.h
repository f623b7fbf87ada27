#pragma once

// Entry points of the PDF engine library that the player loads at run time from its plugins
// folder and resolves by name. Handles are opaque to the caller.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PdfEngineDocument *FPDF_DOCUMENT;
typedef struct PdfEnginePage *FPDF_PAGE;
typedef struct PdfEngineBitmap *FPDF_BITMAP;
typedef struct PdfEngineForm *FPDF_FORMHANDLE;

// Library configuration; version 2 carries the fields below.
typedef struct
{
    int version;
    const char **m_pUserFontPaths;
    void *m_pIsolate;
    unsigned int m_v8EmbedderSlot;
} FPDF_LIBRARY_CONFIG;

// Form-fill information: callbacks the host may offer to the engine. This engine calls none of
// them; the caller zeroes the record and sets the version (1 or 2).
typedef struct _FPDF_FORMFILLINFO
{
    int version;
    void *callbacks[40];
    void *m_pJsPlatform;
} FPDF_FORMFILLINFO;

// Error codes of FPDF_GetLastError.
enum {
    FPDF_ERR_SUCCESS = 0,
    FPDF_ERR_UNKNOWN = 1,
    FPDF_ERR_FILE = 2,
    FPDF_ERR_FORMAT = 3,
    FPDF_ERR_PASSWORD = 4,
    FPDF_ERR_SECURITY = 5,
    FPDF_ERR_PAGE = 6,
};

// Bitmap formats of FPDFBitmap_CreateEx (memory order of the bytes of one pixel).
enum {
    FPDFBitmap_BGRx = 3,
    FPDFBitmap_BGRA = 4,
};

// Render flags.
enum {
    FPDF_ANNOT = 0x01,
};

typedef void (*FPDF_InitLibraryWithConfig_Fn)(const FPDF_LIBRARY_CONFIG *config);
typedef void (*FPDF_DestroyLibrary_Fn)(void);
typedef FPDF_DOCUMENT (*FPDF_LoadDocument_Fn)(const char *path, const char *password);
typedef FPDF_DOCUMENT (*FPDF_LoadMemDocument_Fn)(const void *data, int size, const char *password);
typedef void (*FPDF_CloseDocument_Fn)(FPDF_DOCUMENT document);
typedef int (*FPDF_GetPageCount_Fn)(FPDF_DOCUMENT document);
typedef FPDF_PAGE (*FPDF_LoadPage_Fn)(FPDF_DOCUMENT document, int pageIndex);
typedef void (*FPDF_ClosePage_Fn)(FPDF_PAGE page);
typedef double (*FPDF_GetPageWidth_Fn)(FPDF_PAGE page);
typedef double (*FPDF_GetPageHeight_Fn)(FPDF_PAGE page);
typedef FPDF_BITMAP (*FPDFBitmap_CreateEx_Fn)(int width, int height, int format, void *firstScan, int stride);
typedef void (*FPDFBitmap_Destroy_Fn)(FPDF_BITMAP bitmap);
typedef void (*FPDF_RenderPageBitmap_Fn)(
    FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, int rotate, int flags);
typedef FPDF_FORMHANDLE (*FPDFDOC_InitFormFillEnvironment_Fn)(
    FPDF_DOCUMENT document, FPDF_FORMFILLINFO *formInfo);
typedef void (*FPDFDOC_ExitFormFillEnvironment_Fn)(FPDF_FORMHANDLE form);
typedef void (*FPDF_FFLDraw_Fn)(FPDF_FORMHANDLE form, FPDF_BITMAP bitmap, FPDF_PAGE page, int startX,
    int startY, int sizeX, int sizeY, int rotate, int flags);
typedef void (*FORM_OnBeforeClosePage_Fn)(FPDF_PAGE page, FPDF_FORMHANDLE form);
typedef unsigned long (*FPDF_GetLastError_Fn)(void);

#ifdef __cplusplus
}
#endif
