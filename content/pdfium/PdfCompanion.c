/* The engine built on Qt Pdf needs nothing from its companion libraries; these stand-ins keep the
   loader's order of loading the same on every platform. */
int vistrela_pdfium_companion(void)
{
    return 0;
}
